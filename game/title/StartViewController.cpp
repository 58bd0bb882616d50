/*
 * Fills in the stage label and answers the start view's buttons. Start runs a routine that fades
 * and then asks for the game scene, the skin button has the title manager swap views, and the two
 * page buttons go through MakerWebPage.
 */
#include "game/title/StartViewController.h"

#include <string>

#include "engine/core/StringUtil.h"
#include "engine/ui/Text.h"
#include "game/frame/FadeManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/savedata/StandardSaveData.h"
#include "game/title/MakerWebPage.h"
#include "game/title/TitleManager.h"

namespace game {

void StartViewController::Initialize() {
    if (engine::Text* text = _stageNoText.Get()) {
        text->SetText(engine::FormatPlaceholder("STAGE {0}",
                                                std::to_string(StandardSaveData::LoadStageId())));
    }
}

void StartViewController::OnClickStartButton() {
    StartRoutine(TransitionRoutine());
}

void StartViewController::OnClickSkinButton() {
    if (TitleManager* title = TitleManager::Instance()) {
        title->ChangeView(TitleViewType::Skin);
    }
}

void StartViewController::OnClickPrivacyPolicyButton() {
    // The result is not used: a rejected host has already been logged by Url, and the view stays
    // as it is either way.
    MakerWebPage::Open(MakerWebPage::PrivacyPolicyPath);
}

void StartViewController::OnClickTermsOfServiceButton() {
    MakerWebPage::Open(MakerWebPage::TermsOfServicePath);
}

engine::Routine StartViewController::TransitionRoutine() {
    if (FadeManager* fade = FadeManager::Instance()) {
        // The load below waits until the fade has finished, so the scene does not change in full
        // view. Without a fade manager it is requested straight away.
        co_await fade->PlayFadeAnimationRoutine(false, engine::Color::Black(), 1.0f);
    }
    // The load runs on the transition manager: this view goes away with the title scene.
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->Load(SceneBuildIndex::InGameScene, nullptr);
    }
}

}  // namespace game
