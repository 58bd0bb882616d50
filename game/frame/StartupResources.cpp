/*
 * Test-reads the animator controllers that start-up depends on and names the pictures it shows
 * first. The check goes through its fixed paths in order and stops at the first that is missing or
 * does not parse. The picture list is independent of the check and opens no file itself.
 */
#include "game/frame/StartupResources.h"

#include <array>
#include <string_view>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

// The controllers of the boot scene's fade cover and of the quit dialog the set-up scene keeps.
constexpr std::array<std::string_view, 2> kControllers = {"Anim/Fade", "Anim/Dialog"};

}  // namespace

std::optional<std::string> CheckStartupResources() {
    // Done before the lookups below, which ask for resources of the controller type.
    engine::RegisterAnimatorControllerLoader();
    for (std::string_view path : kControllers) {
        const engine::ResourceFile* file =
            engine::Resources::Find<engine::AnimatorController>(path);
        if (file == nullptr) {
            // The lookup path has no extension; it is added for the message only, as in
            // "Anim/Dialog.json: the file is missing".
            return std::string(path) + ".json: the file is missing";
        }
        std::string error;
        // The parsed controller is dropped, as only success matters here; on failure the reader's
        // own message becomes the result.
        if (engine::ReadAnimatorControllerFile(*file, error) == nullptr) {
            return error;
        }
    }
    return std::nullopt;
}

std::vector<std::string> StartupPictures() {
    return {
        "UI/Fade/fade_cover",
        "UI/Loading/background",
        "UI/Title/logo",
        "UI/Loading/bar_frame",
        "UI/Loading/bar_fill",
        "Stage/Theme/Rock/wall_tile",
        "Stage/Theme/Rock/ledge",
        "Stage/Theme/Rock/hold",
        "Stage/Theme/Rock/goal",
        "Stage/Theme/Rock/safe_zone",
        "UI/Dialog/title_bar",
        "UI/Button/button_start",
        "UI/Button/button_round",
        "UI/Icon/icon_sound_on",
        "UI/Icon/icon_coin",
        "UI/Icon/icon_shop",
        "UI/Icon/icon_privacy",
        "UI/Icon/icon_terms",
    };
}

}  // namespace game
