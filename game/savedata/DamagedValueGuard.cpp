/*
 * Handles a stored value that a typed getter could not decode. The text is fetched raw, as a
 * string, because it has to be handed over when the key's value is set aside.
 */
#include "game/savedata/DamagedValueGuard.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace game {

void KeepDamagedValueAside(std::string_view key, std::string_view problem) {
    const std::string text = engine::PreferenceStore::GetString(key);
    engine::Log::Warning("The saved value of \"" + std::string(key) + "\" cannot be read (" +
                         std::string(problem) +
                         "). It was kept aside among the damaged values and the default is used.");
    engine::PreferenceStore::SetAsideDamagedValue(key, text);
}

}  // namespace game
