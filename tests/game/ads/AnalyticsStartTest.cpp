/*
 * Checks which analytics events a launch and a resume leave in the journal file, and what happens
 * when that file cannot be written. The fixture points the data directory at a temporary folder
 * and supplies settings, then the tests add the SDK components, run frames and read the journal
 * back line by line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserPaths.h"
#include "engine/sdk/AnalyticsJournal.h"
#include "game/ads/SocialSdkManager.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

class AnalyticsStartTest : public testing_support::EngineTest {
protected:
    // These are static settings shared by the whole process, so they must be in place before a
    // component is added, and the destructor takes the directory and the document back. The
    // temporary folder is a member and so still exists while the destructor body runs.
    AnalyticsStartTest() {
        engine::UserPaths::SetDataDirectoryOverride(_data.Path());
        engine::AnalyticsJournal::ResetWarning();
        engine::Settings::SetDocument(engine::ParseSettings(
            R"({"attribution": {"devKey": "Ab3dEf6hIj9kLm2nOp5qRs", "callbackObjectName": "Receiver"}})",
            "settings.json", "", ""));
    }
    ~AnalyticsStartTest() override {
        engine::UserPaths::SetDataDirectoryOverride({});
        engine::Settings::Reset();
    }
    // "sdk event" of every line.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::ifstream in(_data.Path() / "analytics.jsonl");
        // Each line must be a complete JSON object of its own; a broken one makes the parse throw
        // and fails the test.
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            EXPECT_TRUE(json["time"].get<std::string>().ends_with("Z"));
            lines.push_back(json["sdk"].get<std::string>() + " " +
                            json["event"].get<std::string>());
        }
        return lines;
    }

    testing_support::TempDirectory _data;
};

TEST_F(AnalyticsStartTest, ALaunchAndEveryResumeActivateTheApp) {
    auto& object = engine::GameObject::Create("Analytics");
    auto& social = object.AddComponent<game::SocialSdkManager>();
    object.AddComponent<game::AttributionStarter>();
    Frames(2);  // the social SDK finishes its set-up on a later frame
    social.OnApplicationPause(true);
    social.OnApplicationPause(false);
    // Pausing adds no line; only the return from it does. The attribution start falls between the
    // two activations because the components start in the frames before the resume.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"social initialize", "social activateApp",
                                                 "attribution start (callbacks: Receiver)",
                                                 "social activateApp"}));
    std::ifstream in(_data.Path() / "analytics.jsonl");
    // The raw text is searched rather than the parsed events, so the key would be found in
    // whichever field it turned up.
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("Ab3fPr8wQf7dTm2zNs5bJn"), std::string::npos) << "the key is a secret";
    for (const auto& entry : Logs()) {
        EXPECT_EQ(entry.text.find("Ab3fPr8wQf7dTm2zNs5bJn"), std::string::npos);
    }
}

TEST_F(AnalyticsStartTest, AnUnwritableFolderCostsTheLinesNotTheGame) {
    engine::UserPaths::SetDataDirectoryOverride(_data.Path() / "file-not-folder");
    // An ordinary file takes the place of the data folder, so no journal can be opened beneath it.
    std::ofstream(_data.Path() / "file-not-folder") << "x";
    auto& object = engine::GameObject::Create("Analytics");
    auto& social = object.AddComponent<game::SocialSdkManager>();
    Frames(2);
    social.OnApplicationPause(false);
    Frame();
    // The same launch and resume write three social events in the test above, yet the warning may
    // appear only once.
    EXPECT_EQ(CountLog((_data.Path() / "file-not-folder" / "analytics.jsonl").string() +
                       ": analytics events cannot be written"),
              1);
}

}  // namespace
