#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/frame/SingletonComponent.h"
#include "game/title/TitleViewType.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class SkinSelectViewController;
class StartViewController;

// The title scene's manager: brings the saved skin data up to date, shows the point total, puts
// the saved stage's scenery behind the views, sets the views up and fades in.
class TitleManager : public SingletonComponent<TitleManager> {
public:
    void Initialize();
    // The point text shows the saved point total.
    void UpdatePointCount();
    // Shows the view of that type and hides the other.
    void ChangeView(TitleViewType viewType);

    // Scene content.
    engine::Ref<engine::Text> _pointText;
    engine::Ref<StartViewController> _startViewController;
    engine::Ref<SkinSelectViewController> _skinSelectViewController;
    engine::Ref<engine::Transform> _stageRoot;

private:
    engine::Routine InitializeRoutine();
    void CreateStage();
};

}  // namespace game
