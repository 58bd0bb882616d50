/*
 * Swaps two buttons so that wiping the preference store takes two separate taps, then asks for the
 * title scene.
 */
#include "game/debug/DebugFunctionDeleteSaveData.h"

#include "engine/platform/PreferenceStore.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void DebugFunctionDeleteSaveData::OnClickFirst() {
    SetActive(_firstButtonObject, false);
    SetActive(_secondButtonObject, true);
}

void DebugFunctionDeleteSaveData::OnClickSecond() {
    SetActive(_secondButtonObject, false);
    engine::PreferenceStore::DeleteAll();
    // The wipe is already done here, so without a transition manager the data is gone but the
    // current scene stays.
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->Load(SceneBuildIndex::TitleScene, nullptr);
    }
}

void DebugFunctionDeleteSaveData::OnDisable() {
    SetActive(_firstButtonObject, true);
    SetActive(_secondButtonObject, false);
}

}  // namespace game
