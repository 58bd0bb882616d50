#include "game/frame/SetupManager.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/frame/FadeManager.h"
#include "game/frame/LoadingManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/frame/StartupOptions.h"
#include "game/frame/StartupResources.h"
#include "game/masterdata/MasterDataManager.h"
#include "game/savedata/CharacterSkinSaveData.h"

namespace game {
namespace {

bool startupFailed = false;
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessStateReset([] { startupFailed = false; });

}  // namespace

bool SetupManager::StartupFailed() {
    return startupFailed;
}

void SetupManager::Start() {
    if (engine::GameObject* keep = _dontDestroyObject.Get()) {
        engine::SceneManager::DontDestroyOnLoad(*keep);
    }
    std::optional<std::string> problem = CheckStartupResources();
    if (!problem) {
        try {
            MasterDataManager::Initialize();
        } catch (const std::exception& e) {
            problem = e.what();  // names the file and what is wrong in it
        }
    }
    startupFailed = problem.has_value();
    if (problem) {
        // Start-up stops here: the title scene is never requested.
        engine::Log::Error("The game cannot start: " + *problem);
        Component::StartRoutine(ShowStartupErrorRoutine(*problem));
        return;
    }
    const StartupOptions* options = StartupOptions::Instance();
    const int firstScene =
        options != nullptr ? options->GetFirstScene() : int{SceneBuildIndex::TitleScene};
    if (firstScene != SceneBuildIndex::TitleScene) {
        // A development start skips the title, which grants the free skins on a first launch.
        CharacterSkinSaveData::AddDefaultData();
    }
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance()) {
        transitions->StartRoutine(transitions->LoadRoutine(firstScene, nullptr));
    }
}

engine::Routine SetupManager::ShowStartupErrorRoutine(std::string message) {
    // The fade cover may be up for good (its controller may be what is broken): take it away so
    // that the message shows.
    if (FadeManager* fade = engine::FindObjectOfType<FadeManager>()) {
        if (engine::Animator* animator = fade->_fadeAnimator.Get()) {
            animator->SetEnabled(false);
        }
        if (engine::Image* cover = fade->_fadeImage.Get()) {
            cover->GetGameObject().SetActive(false);
        }
    }
    if (auto loading = engine::SceneManager::LoadSceneAsync(SceneBuildIndex::LoadingScene,
                                                            engine::LoadSceneMode::Additive)) {
        co_await *loading;
    }
    if (LoadingManager* loadingManager = engine::FindObjectOfType<LoadingManager>()) {
        loadingManager->ShowError(message);
    }
}

}  // namespace game
