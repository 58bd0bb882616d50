#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/RunGame.h"
#include "engine/platform/PreferenceStore.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/ExtendedPrefs.h"
#include "game/savedata/StandardSaveData.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the loop has saved: read from the store's file as another process sees it.
struct Saved {
    int points = 0;
    int stage = 1;
    std::vector<int> owned;
    int selected = 0;
};

std::optional<Saved> ReadSaved(const std::string& dir) {
    engine::PreferenceSnapshot snapshot;
    std::string error;
    if (engine::PreferenceStore::ReadSnapshot(dir, snapshot, error) !=
        engine::SnapshotStatus::Read) {
        return std::nullopt;
    }
    Saved saved;
    for (const engine::PreferenceEntry& e : snapshot.entries) {
        if (e.key == game::StandardSaveData::KeyPoint) {
            saved.points = e.intValue;
        } else if (e.key == game::StandardSaveData::KeyStageId) {
            saved.stage = e.intValue;
        } else if (e.key == game::CharacterSkinSaveData::KeySelectCharacterSkinId) {
            saved.selected = e.intValue;
        } else if (e.key == game::CharacterSkinSaveData::KeyUserCharacterSkinIdList) {
            const auto list = game::ExtendedPrefs::Deserialize<engine::IntList>(e.stringValue);
            for (int i = 0; list && i < list->Count(); ++i) {
                saved.owned.push_back((*list)[i]);
            }
        }
    }
    return saved;
}

// Skin prices from the packaged master data.
std::map<int, int> Prices() {
    std::ifstream csv(std::filesystem::path(SLINGCLIMB_SOURCE_ASSETS_DIR) / "Csv" /
                      "CharacterSkin.csv");
    std::map<int, int> prices;
    std::string line;
    std::getline(csv, line);  // the header
    while (std::getline(csv, line)) {
        const auto comma = line.find(',');
        if (comma != std::string::npos) {
            prices[std::stoi(line.substr(0, comma))] = std::stoi(line.substr(comma + 1));
        }
    }
    return prices;
}

// The points a player has earned and not lost: those in hand plus those turned into skins. A
// purchase moves points into a skin; only a clear adds to it; nothing may take from it.
int Earned(const Saved& saved, const std::map<int, int>& prices) {
    int total = saved.points;
    for (const int id : saved.owned) {
        total += prices.at(id);
    }
    return total;
}

struct KillCase {
    const char* moment;
    const char* mode;
    int seedPoints;
    // Kill once the saved state shows this (and `after` has passed since).
    bool (*reached)(const Saved&);
    std::chrono::milliseconds after;
};

// The whole loop killed at a few moments: right after a clear is saved, in the middle of the
// next run, and in the middle of a shopping spree (between one purchase and the next). Each time
// the store on disk holds at least what was read from it before the kill, nothing earned is gone,
// and a new launch on the same folder starts from exactly that.
TEST(KillMidLoopTest, ASigkillAnywhereInTheLoopLosesNothingSaved) {
    const std::map<int, int> prices = Prices();
    const KillCase cases[] = {
        {"after the first clear is saved", "--autoplay", 0,
         [](const Saved& s) { return s.stage >= 2; }, std::chrono::milliseconds(0)},
        {"in the middle of the third run", "--autoplay", 0,
         [](const Saved& s) { return s.stage >= 3; }, std::chrono::milliseconds(1500)},
        {"between two purchases", "--autoplay=shop", 400,
         [](const Saved& s) { return s.owned.size() >= 4; }, std::chrono::milliseconds(0)},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.moment);
        const std::string dir = e2e::FreshDataDir();
        if (c.seedPoints > 0) {
            engine::PreferenceStore::Open(dir);
            engine::PreferenceStore::SetInt(game::StandardSaveData::KeyPoint, c.seedPoints);
            engine::PreferenceStore::Close();
        }
        Saved last;
        bool killed = false;
        e2e::RunOptions options;
        options.whileRunning = [&](pid_t pid) {
            std::optional<Clock::time_point> reachedAt;
            const auto deadline = Clock::now() + std::chrono::seconds(120);
            while (Clock::now() < deadline) {
                if (const auto saved = ReadSaved(dir)) {
                    last = *saved;
                    if (!reachedAt && c.reached(last)) {
                        reachedAt = Clock::now();
                    }
                }
                if (reachedAt && Clock::now() - *reachedAt >= c.after) {
                    kill(pid, SIGKILL);
                    killed = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        const auto run =
            e2e::RunGame({"--headless", "--frames", "120000", "--data-dir", dir, c.mode}, options);
        ASSERT_TRUE(killed) << "the moment never came: " << run.err;
        EXPECT_EQ(run.exitCode, 128 + SIGKILL);

        const auto kept = ReadSaved(dir);
        ASSERT_TRUE(kept.has_value()) << "the store is readable after the kill";
        EXPECT_GE(kept->stage, last.stage);
        for (const int id : last.owned) {
            EXPECT_NE(std::find(kept->owned.begin(), kept->owned.end(), id), kept->owned.end())
                << "skin " << id;
        }
        EXPECT_GE(Earned(*kept, prices), Earned(last, prices));
        EXPECT_NE(std::find(kept->owned.begin(), kept->owned.end(), kept->selected),
                  kept->owned.end())
            << "the selected skin " << kept->selected << " is owned";

        const auto again =
            e2e::RunGame({"--headless", "--frames", "120", "--state-json", "--data-dir", dir});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        const auto state = nlohmann::json::parse(again.out, nullptr, false);
        ASSERT_FALSE(state.is_discarded()) << again.out;
        const auto& game = state["game"];
        EXPECT_EQ(game["points"], kept->points);
        EXPECT_EQ(game["stageId"], kept->stage);
        EXPECT_EQ(game["ownedSkins"].get<std::vector<int>>(), kept->owned);
        EXPECT_EQ(game["selectedSkin"], kept->selected);
        EXPECT_EQ(state["log"]["errors"], 0) << again.err;
    }
}

}  // namespace
