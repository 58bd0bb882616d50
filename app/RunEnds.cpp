#include "app/RunEnds.h"

#include <time.h>

#include <cstdint>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/frame/FadeManager.h"
#include "game/frame/LoadingManager.h"

namespace app {
namespace {

constexpr std::uint64_t kLongestWaitForTheFirstScene = 20 * 60;

bool IsActive(int scene) {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active != nullptr && active->GetBuildIndex() == scene;
}

}  // namespace

std::function<bool()> UntilStartupProbe(int scene) {
    // The first presented frame of the scene is the one after the frame that activated it.
    return [scene, activeSince = std::uint64_t{0}]() mutable {
        if (!IsActive(scene)) {
            return true;
        }
        if (activeSince == 0) {
            activeSince = engine::Time::FrameCount();
            return true;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::cout << "startup-probe " << now.tv_sec * 1'000'000'000LL + now.tv_nsec << std::endl;
        return false;
    };
}

std::function<bool()> UntilFirstSceneShown(int firstScene) {
    // The fades in counted when the first scene became active; the next one is its own.
    return [firstScene, fadesBefore = -1]() mutable {
        if (engine::Time::FrameCount() >= kLongestWaitForTheFirstScene) {
            return false;
        }
        if (const game::LoadingManager* loading = engine::FindObjectOfType<game::LoadingManager>();
            loading != nullptr && loading->IsShowingError()) {
            return false;  // the error screen was drawn in this frame
        }
        const game::FadeManager* fade = engine::FindObjectOfType<game::FadeManager>();
        if (fade == nullptr || !IsActive(firstScene)) {
            return true;
        }
        if (fadesBefore < 0) {
            fadesBefore = fade->CompletedFadeIns();
            return true;
        }
        return fade->CompletedFadeIns() == fadesBefore;
    };
}

std::function<bool()> UntilAny(std::vector<std::function<bool()>> conditions) {
    return [conditions = std::move(conditions)] {
        for (const auto& condition : conditions) {
            if (!condition()) {
                return false;
            }
        }
        return true;
    };
}

}  // namespace app
