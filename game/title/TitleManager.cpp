/*
 * Starts the title music, sets the scene up in a routine and afterwards serves the views, which
 * call ChangeView to swap places and UpdatePointCount after a purchase. Points and stage id are
 * read from the save data when needed instead of being kept here.
 */
#include "game/title/TitleManager.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/frame/FadeManager.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/StageTemplate.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/StandardSaveData.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/StartViewController.h"

namespace game {

void TitleManager::Initialize() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBgm("Zolvi_OutGame", true, 0.0f, 1.0f);
    }
    StartRoutine(InitializeRoutine());
}

void TitleManager::UpdatePointCount() {
    if (engine::Text* text = _pointText.Get()) {
        text->SetText(std::to_string(StandardSaveData::LoadPoint()));
    }
}

void TitleManager::ChangeView(TitleViewType viewType) {
    // Each view is switched on its own, so a missing one does not stop the other. The set-up
    // routine makes no call to this, so it leaves the views' active state as it finds it.
    if (StartViewController* start = _startViewController.Get()) {
        start->GetGameObject().SetActive(viewType == TitleViewType::Start);
    }
    if (SkinSelectViewController* skin = _skinSelectViewController.Get()) {
        skin->GetGameObject().SetActive(viewType == TitleViewType::Skin);
    }
}

void TitleManager::CreateStage() {
    // A missing or broken stage file is logged with its name; the title still works without it.
    const std::shared_ptr<const StageTemplate> stage =
        LoadStageTemplate(InGameManager::StageTemplatePath(StandardSaveData::LoadStageId()));
    if (stage) {
        stage->Instantiate(_stageRoot.Get());
    }
}

engine::Routine TitleManager::InitializeRoutine() {
    // The defaults have to be in the save data before the skin view is initialised below, because
    // the skin list reads the owned and selected ids only once, while it is being built.
    CharacterSkinSaveData::AddDefaultData();
    UpdatePointCount();
    CreateStage();
    if (StartViewController* start = _startViewController.Get()) {
        start->Initialize();
    }
    if (SkinSelectViewController* skin = _skinSelectViewController.Get()) {
        skin->Initialize();
    }
    // The fade comes last so that the points, stage and views are in place before the picture
    // appears. Without a fade manager the routine simply ends here.
    if (FadeManager* fade = FadeManager::Instance()) {
        co_await fade->PlayFadeAnimationRoutine(true, engine::Color::Black(), 1.0f);
    }
}

}  // namespace game
