/*
 * Builds the skin list from master and saved data and keeps the selection in one place. Initialize
 * gives each node a callback into ChangeSkin, so a tap on an owned skin or a completed purchase
 * comes back here. ChangeSkin marks the matching node, saves the id and reloads
 * _previewSpriteList, which IdleAnimationEvent then reads frame by frame as the animator runs.
 */
#include "game/title/CharacterSelectController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/masterdata/MasterDataManager.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/CharacterSpriteLoader.h"

namespace game {

void CharacterSelectController::Initialize() {
    const engine::IntList owned = CharacterSkinSaveData::LoadUserCharacterSkinIdList();
    auto skins = MasterDataManager::GetData<CharacterSkinMasterData>();
    std::stable_sort(skins.begin(), skins.end(), [](const auto& a, const auto& b) {
        return a->Price() != b->Price() ? a->Price() < b->Price() : a->Id() < b->Id();
    });
    // The nodes keep this callback, so it captures a Ref and tests it instead of holding a bare
    // this; a call made after the controller is gone does nothing.
    engine::Ref<CharacterSelectController> self = *this;
    auto changeSkin = [self](const std::shared_ptr<CharacterSkinMasterData>& skin) {
        if (self) {
            self->ChangeSkin(skin);
        }
    };
    for (const auto& skin : skins) {
        const bool isReleased = owned.Contains(skin->Id());
        CharacterSkinNodeController* node = _nodePrefab.Instantiate(_nodeRoot.Get());
        if (node == nullptr) {
            continue;
        }
        node->Initialize(skin, isReleased, changeSkin);
        _nodeList.emplace_back(*node);
    }
    const std::int32_t selected = CharacterSkinSaveData::LoadSelectCharacterSkinId();
    const auto chosen = std::find_if(skins.begin(), skins.end(), [selected](const auto& skin) {
        return skin->Id() == selected;
    });
    // A saved id that matches no skin leaves every node as created, with no preview loaded and
    // nothing written back.
    if (chosen != skins.end()) {
        ChangeSkin(*chosen);
    }
}

void CharacterSelectController::ChangeSkin(
    const std::shared_ptr<CharacterSkinMasterData>& characterSkinMasterData) {
    for (const engine::Ref<CharacterSkinNodeController>& ref : _nodeList) {
        if (CharacterSkinNodeController* node = ref.Get()) {
            // This compares pointers, not ids. It works because the nodes and the callback
            // argument share the objects from the one list loaded in Initialize.
            node->SetActiveSelectIcon(node->CharacterSkinMasterData() == characterSkinMasterData);
        }
    }
    CharacterSkinSaveData::SaveSelectCharacterSkinId(characterSkinMasterData->Id());
    _previewSpriteList =
        CharacterSpriteLoader::LoadSpriteList(characterSkinMasterData->Id(), "Idle", 1);
    // Frame 0 is shown at once, after the list is replaced, so the figure does not wait for the
    // next clip event to drop the former skin.
    IdleAnimationEvent(0);
    // The new skin breathes from the start of its cycle.
    if (engine::Animator* animator = _playerAnimator.Get()) {
        animator->Play("Idle", 0, 0.0f);
    }
}

void CharacterSelectController::IdleAnimationEvent(int index) {
    engine::Image* preview = _playerSpriteRenderer.Get();
    if (preview == nullptr) {
        return;
    }
    const auto count = static_cast<int>(_previewSpriteList.size());
    // The index wraps both ways: with 4 frames, 5 gives 1 and -1 gives 3. The empty list is
    // handled first because a modulo by zero is undefined.
    preview->SetSprite(count == 0 ? nullptr
                                  : _previewSpriteList[((index % count) + count) % count]);
}

}  // namespace game
