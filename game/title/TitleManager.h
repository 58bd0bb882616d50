#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/frame/SingletonComponent.h"

namespace engine {
class Text;
}

namespace game {

// The title scene's manager. For now it brings the saved skin data up to date, shows the point
// total and the stage label, and fades in; the start and skin views join it with the title screen.
class TitleManager : public SingletonComponent<TitleManager> {
public:
    void Initialize();
    // The point text shows the saved point total.
    void UpdatePointCount();

    // Scene content.
    engine::Ref<engine::Text> _pointText;
    engine::Ref<engine::Text> _stageText;

private:
    engine::Routine InitializeRoutine();
};

}  // namespace game
