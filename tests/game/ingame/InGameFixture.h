#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/AdManager.h"
#include "game/frame/DialogManager.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/PullingActionController.h"
#include "game/ingame/ResolutionUtility.h"
#include "game/result/ContinueDialog.h"
#include "game/result/ResultDialog.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/StandardSaveData.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/UiBuild.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace ingame_test {

// The in-game scene as the game builds it, over a fresh preference store, with the dialog service
// and ads switched off (rewarded choices pay out at once). Fades and sounds have no service here:
// the flow goes on without them, as it must.
class InGameTest : public testing_support::EngineTest {
protected:
    InGameTest() {
        engine::PreferenceStore::Open(_data.Path());
        engine::Screen::SetSize(540, 960);
        game::ResolutionUtility::ResetAspectCorrectionValue();
    }
    ~InGameTest() override { engine::PreferenceStore::Close(); }

    // Builds the scene on stage `stageId` and runs its entry.
    void StartRun(int stageId) {
        game::StandardSaveData::SaveStageId(stageId);
        game::CharacterSkinSaveData::SaveSelectCharacterSkinId(1);
        engine::Canvas& canvas = game::ui_build::MakeCanvas("DialogCanvas", 500);
        auto& dialogs = canvas.GetGameObject().AddComponent<game::DialogManager>();
        dialogs._dialogRoot = game::ui_build::MakeRect("DialogRoot", canvas.GetTransform(),
                                                       game::ui_build::Stretch());
        dialogs._continueDialog = game::ContinueDialogTemplate();
        dialogs._resultDialog = game::ResultDialogTemplate();
        engine::GameObject::Create("Ads").AddComponent<game::AdManager>().Mode =
            game::AdvertisingMode::InActive;
        game::BuildInGameScene(*engine::SceneManager::GetActiveScene());
        Frame();
        Manager().ChangeState(game::GameState::Setup);
    }

    game::InGameManager& Manager() { return *engine::FindObjectOfType<game::InGameManager>(); }
    game::PlayerController& Player() { return *engine::FindObjectOfType<game::PlayerController>(); }
    game::PullingActionController& Pulling() {
        return *engine::FindObjectOfType<game::PullingActionController>();
    }
    // Frames until the condition holds (false after `limit`).
    template <class F>
    bool FramesUntil(F&& condition, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }

    testing_support::TempDirectory _data;
};

}  // namespace ingame_test
