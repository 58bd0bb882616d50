#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/title/ThumbnailData.h"

namespace engine {
class GameObject;
}

namespace game {

class CharacterSkinMasterData;
class ThumbnailController;

// One entry of the skin list: the skin's thumbnail, its price tag while it is not owned, and the
// select mark. A tap chooses an owned skin, or offers to buy one.
class CharacterSkinNodeController : public engine::Component {
public:
    using ChangeSkinAction =
        std::function<void(const std::shared_ptr<game::CharacterSkinMasterData>&)>;

    void Initialize(std::shared_ptr<game::CharacterSkinMasterData> characterSkinMasterData,
                    bool isReleased, ChangeSkinAction changeSkinAction);
    void SetActiveSelectIcon(bool isActive);
    void OnClickButton();

    const std::shared_ptr<game::CharacterSkinMasterData>& CharacterSkinMasterData() const {
        return _characterSkinMasterData;
    }
    bool IsReleased() const { return _isReleased; }

    // Scene content (the template's).
    engine::Ref<ThumbnailController> _thumbnailController;
    engine::Ref<engine::GameObject> _selectIconObject;

private:
    ThumbnailData CreateThumbnailData() const;
    void ChangeSkin();
    void CreatePurchaseDialog();
    void CreateNoPointDialog();
    void OnPurchased();

    std::shared_ptr<game::CharacterSkinMasterData> _characterSkinMasterData;
    bool _isReleased = false;
    ChangeSkinAction _changeSkinAction;
    std::optional<ThumbnailData> _thumbnailData;
};

}  // namespace game
