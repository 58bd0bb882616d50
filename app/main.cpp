#include <time.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/StateReport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/savedata/SaveCommand.h"
#include "game/scenes/GameScenes.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto parsed = app::ParseCommandLine(args, error);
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
    if (cl.dataDir) {
        engine::UserPaths::SetDataDirectoryOverride(*cl.dataDir);
    }
    if (!cl.command.empty()) {
        if (cl.command.front() == "save") {
            const std::vector<std::string> rest(cl.command.begin() + 1, cl.command.end());
            return game::RunSaveCommand(rest, std::cout, std::cerr);
        }
        std::cerr << "slingclimb: unknown command '" << cl.command.front() << "'\n\n"
                  << app::UsageText();
        return 2;
    }

    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!engine::Resources::SetRoot(engine::Resources::DefaultRoot(ec ? argv[0] : exe))) {
        return 1;
    }
    engine::HostOptions host;
    host.headless = cl.headless;
    host.frames = cl.frames;
    host.screenshot = cl.screenshot;
    host.settingsFile = cl.settingsFile;
    host.offline = cl.offline;
    if (cl.startupProbe) {
        // The first presented frame of the scene is the one after the frame that activated it.
        host.afterFrame = [scene = *cl.startupProbe, activeSince = std::uint64_t{0}]() mutable {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active == nullptr || active->GetBuildIndex() != scene) {
                return true;
            }
            if (activeSince == 0) {
                activeSince = engine::Time::FrameCount();
                return true;
            }
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::cout << "startup-probe " << now.tv_sec * 1'000'000'000LL + now.tv_nsec
                      << std::endl;
            return false;
        };
    }
    engine::Host::Configure(host);

    app::LogCounter logCounter;
    engine::PreferenceStore::Open(engine::UserPaths::DataDirectory());
    engine::Engine engine;
    if ((cl.recordFile && !engine::Input::StartRecording(*cl.recordFile)) ||
        (cl.replayFile && !engine::Input::StartReplay(*cl.replayFile))) {
        engine::PreferenceStore::Close();
        return 1;  // the input system logged which file and what is wrong
    }
    game::RegisterGameScenes(cl.scene.value_or(game::SceneBuildIndex::TitleScene));
    engine::SceneManager::LoadSceneAsync(game::SceneBuildIndex::BootScene);

    const int exitCode = engine::Host::Run(engine, host);
    if (cl.stateJson) {
        std::cout << app::StateReportJson(logCounter) << "\n";
    }
    engine.UnloadEverything();
    engine::PreferenceStore::Close();
    return exitCode;
}
