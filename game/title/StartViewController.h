#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

// The title's start view: the stage label, the start and skin buttons and the maker's pages.
class StartViewController : public engine::Component {
public:
    // The stage label shows the saved stage ("STAGE 1").
    void Initialize();

    void OnClickStartButton();
    void OnClickSkinButton();
    void OnClickPrivacyPolicyButton();
    void OnClickTermsOfServiceButton();

    // Scene content.
    engine::Ref<engine::Text> _stageNoText;

private:
    engine::Routine TransitionRoutine();
};

}  // namespace game
