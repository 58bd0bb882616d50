#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/debug/LogMessageWindow.h"
#include "game/frame/SceneTransitionBase.h"
#include "game/scenes/DevScenes.h"
#include "game/scenes/FrameScenes.h"
#include "game/ui/RecyclingScrollContent.h"

namespace game {
namespace {

// Stands in for the places that log during a session, so that their lines carry their own traces.
class StagePoint : public engine::Component {};
class ClimberInput : public engine::Component {};

// Writes a session's worth of log lines (a few hundred: steps, dropped effects, a repeated error)
// and opens the debug panel's log window on them (run with --debug-panel).
class LogWindowDemo : public SceneTransitionBase {
public:
    void Initialize(SceneArgument) override {
        auto& point = GetGameObject().AddComponent<StagePoint>();
        auto& input = GetGameObject().AddComponent<ClimberInput>();
        constexpr int Lines = 320;
        for (int i = 0; i < Lines; ++i) {
            const std::string n = std::to_string(i);
            if (i == 170) {
                const engine::LogContext context("OnCollisionEnter2D", point);
                engine::Log::Error("Type : AdManager");
            } else if (i % 9 == 4) {
                const engine::LogContext context("OnTriggerEnter2D", point);
                engine::Log::Warning("no available audioSource exists.");
            } else if (i % 40 == 17) {
                // The same place fails again and again: the window lists it once.
                const engine::LogContext context("Update", input);
                engine::Log::Error("Stage/stage_3.json: point " + n + " has no collider");
            } else if (i % 3 == 0) {
                const engine::LogContext context("OnTriggerEnter2D", point);
                engine::Log::Info("reached point " + std::to_string(i / 3 % 12) + " (+" +
                                  std::to_string(i % 2 == 0 ? 3 : 1) + ")");
            } else {
                const engine::LogContext context("onDragEnd", input);
                engine::Log::Info("jump " + n + ": impulse (" + std::to_string(i % 7 - 3) + ".5, " +
                                  std::to_string(8 + i % 5) + ".25)");
            }
        }
        const auto windows = engine::FindObjectsOfType<LogMessageWindow>(true);
        if (!windows.empty()) {
            LogMessageWindow* window = windows.front();
            window->Show();
            if (window->_recyclingScrollContent) {
                window->_recyclingScrollContent->JumpIndex(Lines / 2);
            }
        } else {
            engine::Log::Error("the log window demo needs --debug-panel");
        }
    }
};

}  // namespace

void BuildLogWindowDemoScene(engine::Scene&) {
    BuildMainCamera({0.36f, 0.62f, 0.85f, 1.0f});
    engine::GameObject::Create("LogWindowDemo").AddComponent<LogWindowDemo>();
}

}  // namespace game
