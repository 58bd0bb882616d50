#include "game/title/TitleManager.h"

#include <string>

#include "engine/core/StringUtil.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/frame/FadeManager.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/StandardSaveData.h"

namespace game {

void TitleManager::Initialize() {
    StartRoutine(InitializeRoutine());
}

void TitleManager::UpdatePointCount() {
    if (engine::Text* text = _pointText.Get()) {
        text->SetText(std::to_string(StandardSaveData::LoadPoint()));
    }
}

engine::Routine TitleManager::InitializeRoutine() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBgm("Zolvi_OutGame", true, 0.0f, 1.0f);
    }
    CharacterSkinSaveData::AddDefaultData();
    UpdatePointCount();
    if (engine::Text* stage = _stageText.Get()) {
        stage->SetText(engine::FormatPlaceholder("STAGE {0}",
                                                 std::to_string(StandardSaveData::LoadStageId())));
    }
    if (FadeManager* fade = FadeManager::Instance()) {
        co_await fade->PlayFadeAnimationRoutine(true, engine::Color::Black(), 1.0f);
    }
}

}  // namespace game
