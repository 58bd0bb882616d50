/*
 * Runs the game from the command line to the exit status. Help, version and the sub-commands
 * return early, before the host is set up. Otherwise the options are copied into HostOptions, the
 * engine is built and opened, the scenes are registered and the boot scene is requested before
 * Host::Run takes over. After the run the order matters: the recording is stopped, the state is
 * reported, everything is unloaded and the preference store is closed.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunEnds.h"
#include "app/StateReport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "game/bot/CheckStagesCommand.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SetupManager.h"
#include "game/frame/StartupResources.h"
#include "game/savedata/SaveCommand.h"
#include "game/scenes/DebugPanel.h"
#include "game/scenes/GameScenes.h"

namespace {

// The scenes --scene may start: those after the start-up chain.
std::vector<app::SceneChoice> StartScenes() {
    std::vector<app::SceneChoice> scenes;
    for (const game::GameScene& scene : game::GameSceneList()) {
        // The comparison is strict, so the set-up scene itself cannot be chosen.
        if (scene.buildIndex > game::SceneBuildIndex::SetupScene) {
            scenes.emplace_back(scene.buildIndex, scene.name);
        }
    }
    return scenes;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto parsed = app::ParseCommandLine(args, StartScenes(), error);
    if (!parsed) {
        std::cerr << "slingclimb: " << error << "\n\n" << app::UsageText();
        return 2;
    }
    const app::CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (cl.version) {
        std::cout << "slingclimb " << engine::Application::Version() << "\n";
        return 0;
    }
    // Set before the branches below, so that the sub-commands and the game get the same override.
    if (cl.dataDir) {
        engine::UserPaths::SetDataDirectoryOverride(*cl.dataDir);
    }
    std::error_code ec;
    // On Linux this link names the running binary itself, even when it was started through PATH or
    // a symbolic link. If it cannot be resolved, ec is set and argv[0] takes its place below.
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!cl.command.empty()) {
        if (cl.command.front() == "save") {
            const std::vector<std::string> rest(cl.command.begin() + 1, cl.command.end());
            return game::RunSaveCommand(rest, std::cout, std::cerr);
        }
        if (cl.command.front() == "check-stages") {
            if (!engine::Resources::SetRoot(engine::Resources::DefaultRoot(ec ? argv[0] : exe))) {
                return 1;
            }
            const std::vector<std::string> files(cl.command.begin() + 1, cl.command.end());
            return game::RunCheckStages(files, std::cout, std::cerr);
        }
        // The parser takes any first word without a leading -- as a command, so an unknown name is
        // only noticed here.
        std::cerr << "slingclimb: unknown command '" << cl.command.front() << "'\n\n"
                  << app::UsageText();
        return 2;
    }

    if (!engine::Resources::SetRoot(engine::Resources::DefaultRoot(ec ? argv[0] : exe))) {
        return 1;
    }
    engine::HostOptions host;
    host.headless = cl.headless;
    host.frames = cl.frames;
    host.screenshot = cl.screenshot;
    host.settingsFile = cl.settingsFile;
    host.offline = cl.offline;
    host.openPreferences = true;
    const int firstScene = cl.scene.value_or(game::SceneBuildIndex::TitleScene);
    host.steadyScene = firstScene;
    if (firstScene == game::SceneBuildIndex::TitleScene) {
        host.picturesShownFirst = game::StartupPictures();
    }
    std::vector<std::function<bool()>> ends;
    if (cl.startupProbe) {
        ends.push_back(app::UntilStartupProbe(*cl.startupProbe));
    }
    // A frame count already ends the run, so this condition is added only without one: frames is 0
    // exactly when --frames was not given, since the parser refuses 0.
    if (cl.screenshot && cl.frames == 0) {
        ends.push_back(app::UntilFirstSceneShown(firstScene));
    }
    if (!ends.empty()) {
        host.afterFrame = app::UntilAny(std::move(ends));
    }
    app::LogCounter logCounter;  // before the settings, whose warnings count too
    engine::Host::Configure(host);

    // Declared after logCounter and so destroyed before it: a message logged while the engine is
    // torn down still reaches a live counter.
    engine::Engine engine;
    if (!engine::Host::Open(engine, host)) {
        return 1;
    }
    if ((cl.recordFile && !engine::Input::StartRecording(*cl.recordFile)) ||
        (cl.replayFile && !engine::Input::StartReplay(*cl.replayFile))) {
        engine::Host::Close();
        engine::PreferenceStore::Close();
        return 1;  // the input system logged which file and what is wrong
    }
    game::RequestDebugPanel(cl.debugPanel);
    game::RegisterGameScenes({firstScene, cl.autoplay == 4   ? game::AutoplayMode::Decline
                                          : cl.autoplay == 3 ? game::AutoplayMode::Shop
                                          : cl.autoplay == 2 ? game::AutoplayMode::Miss
                                          : cl.autoplay == 1 ? game::AutoplayMode::Play
                                                             : game::AutoplayMode::Off});
    // A run begins with the boot scene even when --scene is given; that option only changes the
    // firstScene registered above.
    engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);

    int exitCode = engine::Host::Run(engine, host);
    // Only a 0 is turned into 1, so another exit status from Run is kept.
    if (exitCode == 0 && game::SetupManager::StartupFailed()) {
        exitCode = 1;  // the run ended on the start-up error screen
    }
    // Before the state report, which counts a record that could not be written among the errors.
    if (!engine::Input::StopRecording() && exitCode == 0) {
        // StopRecording stands first in the condition, so it is called even when the run has
        // already failed.
        exitCode = 1;
    }
    // The report reads live scenes and objects, so it comes before the unloading.
    if (cl.stateJson) {
        std::cout << app::StateReportJson(logCounter) << "\n";
    }
    engine.UnloadEverything();
    engine::PreferenceStore::Close();
    return exitCode;
}
