/*
 * Builds the JSON summary of a running game. StateReportJson gathers frame, time and scenes itself
 * and takes the rest from GameStateJson and DebugPanelJson, which look up live objects at the
 * moment of the call, so it must run while the scenes are still loaded. A section whose object is
 * not found is left out, and a reader has to test for its key. LogCounter works the other way
 * round: it counts from its construction on through a log subscription, and only its totals go
 * into the report.
 */
#include "app/StateReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/ui/Text.h"
#include "game/bot/AutoplayBot.h"
#include "game/debug/DebugFunctionManager.h"
#include "game/debug/FrameTimingGraph.h"
#include "game/debug/LogMessageWindow.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/StandardSaveData.h"

namespace app {

// The handler keeps this, which is why the class cannot be copied and the destructor unsubscribes.
// _id is declared after the counters, so they are already 0 when the subscription starts.
LogCounter::LogCounter()
    : _id(engine::Log::Subscribe([this](std::string_view, std::string_view, engine::LogType type) {
          switch (type) {
              // A failed assertion counts as an error; exceptions have a total of their own, and
              // plain log lines are not counted.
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

namespace {

// The saved progress, the run in play and the bot's tally, for tests and tools.
nlohmann::json GameStateJson() {
    nlohmann::json game;
    game["stageId"] = game::StandardSaveData::LoadStageId();
    game["points"] = game::StandardSaveData::LoadPoint();
    game["selectedSkin"] = game::CharacterSkinSaveData::LoadSelectCharacterSkinId();
    // Made an array up front so that an empty list of skins gives [] and not null.
    nlohmann::json owned = nlohmann::json::array();
    for (const std::int32_t id : game::CharacterSkinSaveData::LoadUserCharacterSkinIdList()) {
        owned.push_back(id);
    }
    game["ownedSkins"] = owned;
    if (const auto* manager = engine::FindObjectOfType<game::InGameManager>()) {
        nlohmann::json run{{"state", static_cast<int>(manager->CurrentGameState())},
                           {"pointCount", manager->PointCount}};
        if (const auto* player = engine::FindObjectOfType<game::PlayerController>()) {
            const engine::Vector3 p = player->GetTransform().GetPosition();
            run["skin"] = player->SkinId();
            // Two plain numbers in braces become an array, [x, y], unlike the string-led pairs
            // above, which become an object.
            run["position"] = {p.x, p.y};
        }
        game["run"] = run;
    }
    if (const auto* bot = engine::FindObjectOfType<game::AutoplayBot>()) {
        game["autoplay"] = {{"jumps", bot->Jumps()},           {"misses", bot->Misses()},
                            {"clears", bot->Clears()},         {"runPoints", bot->RunPoints()},
                            {"lostPoints", bot->LostPoints()}, {"spentPoints", bot->SpentPoints()},
                            {"purchases", bot->Purchases()},   {"lastSkin", bot->LastSkin()}};
    }
    // The cast gives null both when there is no current network and when it is of another kind;
    // the ads key is then left out.
    if (const auto* ads =
            dynamic_cast<const engine::LocalAdNetwork*>(engine::AdMediationSdk::CurrentIfAny())) {
        const auto& shown = ads->GetCounts();
        game["ads"] = {{"rewardedShown", shown.rewardedShown},
                       {"rewardsPaid", shown.rewardsPaid},
                       {"interstitialsShown", shown.interstitialsShown},
                       {"bannerShown", ads->IsBannerShown()}};
    }
    return game;
}

// The developer panel when the run keeps it: open or closed, the collider outlines, and what its
// frame-timing view shows.
nlohmann::json DebugPanelJson() {
    const auto* manager = engine::FindObjectOfType<game::DebugFunctionManager>();
    // A JSON null tells StateReportJson to leave the debugPanel key out.
    if (manager == nullptr) {
        return nullptr;
    }
    nlohmann::json panel;
    panel["open"] = manager->_debugRootObject && manager->_debugRootObject->IsActiveInHierarchy();
    panel["outlines"] = engine::Engine::Current().GetSystem<engine::DebugViewSystem>().IsEnabled();
    const engine::FrameTimingRecord* record = engine::Engine::Current().GetFrameTiming();
    panel["timedFrames"] = record != nullptr ? record->Count() : 0;
    // The key is set once per object found: with several the last one counts, and with none the
    // key is absent.
    for (const auto* window : engine::FindObjectsOfType<game::LogMessageWindow>(true)) {
        panel["logWindowShown"] =
            window->_windowObject && window->_windowObject->IsActiveInHierarchy();
    }
    for (const auto* graph : engine::FindObjectsOfType<game::FrameTimingGraph>(true)) {
        panel["timingShown"] = graph->IsActiveAndEnabled();
        panel["timing"] = graph->_totalText ? graph->_totalText->GetText() : std::string();
    }
    return panel;
}

}  // namespace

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
    // Without an active scene there is no activeScene key, whereas the scenes array is written
    // even when empty.
    if (const engine::Scene* active = engine::SceneManager::GetActiveScene()) {
        report["activeScene"] = {{"buildIndex", active->GetBuildIndex()},
                                 {"name", active->GetName()}};
    }
    report["game"] = GameStateJson();
    if (auto panel = DebugPanelJson(); !panel.is_null()) {
        report["debugPanel"] = panel;
    }
    report["log"] = {
        {"errors", logs.errors}, {"warnings", logs.warnings}, {"exceptions", logs.exceptions}};
    // The default json object sorts its keys, so the text runs from activeScene to time whatever
    // the order of the assignments above; 2 is the indent.
    return report.dump(2);
}

}  // namespace app
