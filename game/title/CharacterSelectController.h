#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class CharacterSkinMasterData;
class CharacterSkinNodeController;

// The skin list: one entry per skin of the master data, cheapest first (ties by id), the saved
// selection marked and previewed on the character figure, which plays the skin's idle frames.
class CharacterSelectController : public engine::Component {
public:
    // Builds the list from the master and saved data and shows the saved selection.
    void Initialize();

    const std::vector<engine::Ref<CharacterSkinNodeController>>& Nodes() const { return _nodeList; }

    // The preview animator's frame event: shows idle frame `index` of the selected skin.
    void IdleAnimationEvent(int index);

    // Scene content.
    engine::Ref<engine::RectTransform> _nodeRoot;
    engine::Template<CharacterSkinNodeController> _nodePrefab;
    // The preview figure, drawn in the skin view's canvas above the scenery.
    engine::Ref<engine::Image> _playerSpriteRenderer;
    // Plays "Idle" on the figure; its clip events call IdleAnimationEvent.
    engine::Ref<engine::Animator> _playerAnimator;

private:
    void ChangeSkin(const std::shared_ptr<CharacterSkinMasterData>& characterSkinMasterData);

    std::vector<engine::Ref<CharacterSkinNodeController>> _nodeList;
    std::vector<std::shared_ptr<engine::Sprite>> _previewSpriteList;
};

}  // namespace game
