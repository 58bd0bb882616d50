/*
 * Hands the current time to the save data when the engine reports a quit.
 */
#include "game/frame/ApplicationManager.h"

#include "engine/text/DateTime.h"
#include "game/savedata/StandardSaveData.h"

namespace game {

void ApplicationManager::OnApplicationQuit() {
    StandardSaveData::SaveQuitDateTime(engine::DateTime::Now());
}

}  // namespace game
