#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class CharacterSkinMasterData;
class CharacterSkinNodeController;

// The skin list: one entry per skin of the master data, cheapest first (ties by id), the saved
// selection marked and previewed on the character figure.
class CharacterSelectController : public engine::Component {
public:
    // Builds the list from the master and saved data and shows the saved selection.
    void Initialize();

    const std::vector<engine::Ref<CharacterSkinNodeController>>& Nodes() const { return _nodeList; }

    // Scene content.
    engine::Ref<engine::RectTransform> _nodeRoot;
    engine::Template<CharacterSkinNodeController> _nodePrefab;
    // The preview figure, drawn in the skin view's canvas above the scenery.
    engine::Ref<engine::Image> _playerSpriteRenderer;

private:
    void ChangeSkin(const std::shared_ptr<CharacterSkinMasterData>& characterSkinMasterData);

    std::vector<engine::Ref<CharacterSkinNodeController>> _nodeList;
};

}  // namespace game
