#include "app/StateReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace app {

LogCounter::LogCounter()
    : _id(engine::Log::Subscribe([this](std::string_view, std::string_view, engine::LogType type) {
          switch (type) {
              case engine::LogType::Error:
              case engine::LogType::Assert:
                  ++errors;
                  break;
              case engine::LogType::Warning:
                  ++warnings;
                  break;
              case engine::LogType::Exception:
                  ++exceptions;
                  break;
              case engine::LogType::Log:
                  break;
          }
      })) {}

LogCounter::~LogCounter() {
    engine::Log::Unsubscribe(_id);
}

std::string StateReportJson(const LogCounter& logs) {
    nlohmann::json report;
    report["frames"] = engine::Time::FrameCount();
    report["time"] = engine::Time::CurrentTime();
    nlohmann::json scenes = nlohmann::json::array();
    for (std::size_t i = 0; i < engine::SceneManager::SceneCount(); ++i) {
        const engine::Scene& scene = engine::SceneManager::GetSceneAt(i);
        scenes.push_back({{"buildIndex", scene.GetBuildIndex()}, {"name", scene.GetName()}});
    }
    report["scenes"] = scenes;
    if (const engine::Scene* active = engine::SceneManager::GetActiveScene()) {
        report["activeScene"] = {{"buildIndex", active->GetBuildIndex()},
                                 {"name", active->GetName()}};
    }
    report["log"] = {
        {"errors", logs.errors}, {"warnings", logs.warnings}, {"exceptions", logs.exceptions}};
    return report.dump(2);
}

}  // namespace app
