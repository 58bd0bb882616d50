#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CharacterSelectController;

// The title's skin view: the skin list with its preview, and the close button.
class SkinSelectViewController : public engine::Component {
public:
    // Builds the skin list (also while the view is hidden).
    void Initialize();
    void OnClickCloseButton();

    // Scene content.
    engine::Ref<CharacterSelectController> _characterSelectController;
};

}  // namespace game
