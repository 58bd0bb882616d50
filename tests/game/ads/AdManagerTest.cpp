/*
 * Drives the ad manager through rewarded and interstitial requests against a scripted ad SDK and
 * checks what the player, the SDK and the log get to see. The fixture installs the SDK, builds the
 * manager and lets one frame run its start before a test body begins. A test then sets the SDK's
 * flags, makes a request and raises the SDK's events by hand. Results are read from the SDK's call
 * list, the notice text with its animator state, the playing flag and the log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/scenes/FrameScenes.h"
#include "support/EngineFixture.h"
#include "support/ScriptedAdSdk.h"

namespace {

using game::AdManager;
using game::AdvertisingMode;

class AdManagerTest : public testing_support::EngineTest {
protected:
    // The scripted SDK has to be current before the frame below, because the manager starts
    // whichever SDK is current then. The batch closes with the inner block, so the object is fully
    // built when that frame runs.
    AdManagerTest() : _sdk(std::make_shared<testing_support::ScriptedAdSdk>()) {
        engine::AdMediationSdk::SetCurrent(_sdk);
        engine::Network::SetForcedOffline(false);
        {
            const engine::LifecycleBatch batch;
            game::BuildAdManager(engine::GameObject::Create("Services"));
        }
        Frame();  // Start: the SDK starts
        // The start-up calls are set aside so that a test sees only the calls it causes itself.
        // The clear gives the moved-from list a known empty state.
        _startCalls = std::move(_sdk->calls);
        _sdk->calls.clear();
    }
    // The forced offline state is static and outlasts the fixture, so it is undone here for the
    // tests that follow.
    ~AdManagerTest() override { engine::Network::SetForcedOffline(false); }

    AdManager& Ads() { return *AdManager::Instance(); }
    std::string Notice() { return Ads()._errorText->GetText(); }
    engine::AnimatorStateInfo NoticeState() {
        return Ads()._animator->GetCurrentAnimatorStateInfo(0);
    }

    std::shared_ptr<testing_support::ScriptedAdSdk> _sdk;
    std::vector<std::string> _startCalls;
};

TEST_F(AdManagerTest, StartsTheSdkWithTheThreeUnitsAndLoadsTheBanner) {
    // The app key is a setting, empty by default.
    EXPECT_EQ(_startCalls, (std::vector<std::string>{"Init  3", "ValidateIntegration",
                                                     "ShouldTrackNetworkState", "LoadBanner"}));
}

// The checks of a rewarded request, in their order: the first that applies decides.
struct RewardCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    AdvertisingMode mode;
    bool offline;
    bool available;
    bool capped;
    // True when the callback must have run before ShowRewardVideo returns, with no SDK event in
    // between.
    bool rewardAtOnce;
    // The exact notice text. An empty one also means that the notice animation must not play.
    const char* notice;
    bool shown;
};

class RewardOrderTest : public AdManagerTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardOrderTest, TheFirstCheckThatAppliesDecides) {
    const RewardCase c = GetParam();
    Ads().Mode = c.mode;
    engine::Network::SetForcedOffline(c.offline);
    _sdk->rewardedAvailable = c.available;
    _sdk->rewardedCapped = c.capped;
    int rewards = 0;
    Ads().ShowRewardVideo("Game_Over", [&] { ++rewards; });
    EXPECT_EQ(rewards, c.rewardAtOnce ? 1 : 0);
    EXPECT_EQ(Notice(), c.notice);
    EXPECT_EQ(_sdk->Called("ShowRewardedVideo Game_Over"), c.shown);
    EXPECT_EQ(Ads().IsPlayingVideo, c.shown);
    // The text is set within the request, but the animator state is read only after a frame has
    // passed.
    Frame();
    EXPECT_EQ(NoticeState().IsName("ErrorMessage"), std::string(c.notice).size() > 0);
}

// The rows set conflicting conditions so that a changed order shows up. In the offline row the
// placement is also capped: a cap check placed first would grant 1 reward instead of 0. In the
// next row a cap check placed first would grant a reward and leave the notice out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardOrderTest,
    testing::Values(RewardCase{"AdsOffGrantsAtOnceEvenOffline", AdvertisingMode::InActive, true,
                               false, false, true, "", false},
                    RewardCase{"OfflineBeatsEverythingElse", AdvertisingMode::Active, true, true,
                               true, false, AdManager::OfflineText, false},
                    RewardCase{"NoVideoBeatsTheCap", AdvertisingMode::Active, false, false, true,
                               false, "Now preparing ad.", false},
                    RewardCase{"ACappedPlacementGrantsWithoutAVideo", AdvertisingMode::Active,
                               false, true, true, true, "", false},
                    RewardCase{"OtherwiseTheVideoIsShown", AdvertisingMode::Active, false, true,
                               false, false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, TheRewardIsGrantedOnlyBeforeTheClose) {
    int rewards = 0;
    Ads().ShowRewardVideo("Level_Complete", [&] { ++rewards; });
    _sdk->RewardedVideo.started.Invoke();
    _sdk->RewardedVideo.rewarded.Invoke(engine::AdPlacement{"Level_Complete"});
    EXPECT_EQ(rewards, 1);
    // The reward event alone clears the playing flag; the close has not been raised yet.
    EXPECT_FALSE(Ads().IsPlayingVideo);
    EXPECT_TRUE(HasLog("OnRewardedVideoAdStartedEvent"));
    EXPECT_TRUE(HasLog("OnRewardedVideoAdRewardedEvent : Level_Complete"));
    _sdk->RewardedVideo.closed.Invoke();

    // Closed first: the late reward finds nothing to grant.
    Ads().ShowRewardVideo("Level_Complete", [&] { ++rewards; });
    EXPECT_TRUE(Ads().IsPlayingVideo);
    _sdk->RewardedVideo.closed.Invoke();
    EXPECT_FALSE(Ads().IsPlayingVideo);
    _sdk->RewardedVideo.rewarded.Invoke(engine::AdPlacement{"Level_Complete"});
    // Still 1 from the first round. The single log entry below belongs to the late reward, so the
    // first round's close after its reward logged no such line. The logged text is matched with
    // its spelling as it stands.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(CountLog("rewardAcction is null"), 1);
}

TEST_F(AdManagerTest, AFailedShowGrantsNothingAndClearsThePlayingFlag) {
    int rewards = 0;
    Ads().ShowRewardVideo("Game_Over", [&] { ++rewards; });
    _sdk->RewardedVideo.showFailed.Invoke(engine::AdError{509, "No ads to show"});
    EXPECT_FALSE(Ads().IsPlayingVideo);
    EXPECT_TRUE(HasLog("code: 509, description: No ads to show"));
    // The failed show has already dropped the callback, so even a reward event that arrives
    // afterwards leaves the count at 0.
    _sdk->RewardedVideo.rewarded.Invoke(engine::AdPlacement{"Game_Over"});
    EXPECT_EQ(rewards, 0);
}

// The checks of an interstitial request: capping before readiness.
struct InterstitialCase {
    const char* name;
    AdvertisingMode mode;
    bool offline;
    bool capped;
    bool ready;
    // The log line expected exactly once. When it is empty, a request that is not shown must log
    // nothing at all.
    const char* warning;
    bool shown;
};

class InterstitialOrderTest : public AdManagerTest,
                              public testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialOrderTest, TheFirstCheckThatAppliesDecides) {
    const InterstitialCase c = GetParam();
    Ads().Mode = c.mode;
    engine::Network::SetForcedOffline(c.offline);
    _sdk->interstitialCapped = c.capped;
    _sdk->interstitialReady = c.ready;
    ClearLogs();
    bool ended = false;
    // The lambda object is gone once this statement ends, while the coroutine may still be
    // waiting. It therefore captures nothing and takes the manager and the flag as reference
    // parameters, which are kept in the coroutine's own frame. Both referents must outlive the
    // wait.
    Ads().StartRoutine([](AdManager& ads, bool& done) -> engine::Routine {
        co_await ads.ShowInterstitialRoutine("DefaultInterstitial");
        done = true;
    }(Ads(), ended));
    // No frame has run since the routine was started, so the request reaches the SDK within
    // StartRoutine itself.
    EXPECT_EQ(_sdk->Called("ShowInterstitial DefaultInterstitial"), c.shown);
    EXPECT_EQ(Notice(),
              c.offline && c.mode == AdvertisingMode::Active ? AdManager::OfflineText : "");
    if (std::string(c.warning).empty()) {
        // The message reads the first log entry only when the check fails, and it can fail only
        // when there is one. A shown interstitial may log.
        EXPECT_TRUE(Logs().empty() || c.shown) << Logs().front().text;
    } else {
        EXPECT_EQ(CountLog(c.warning), 1);
    }
    Frame();
    // A refused request lets the awaiting routine finish by the next frame; a shown one keeps it
    // waiting.
    EXPECT_EQ(ended, !c.shown);
    if (c.shown) {
        Frames(3);
        EXPECT_FALSE(ended) << "only the SDK's events end the wait";
        _sdk->Interstitial.closed.Invoke();
        Frame();
        EXPECT_TRUE(ended);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialOrderTest,
    testing::Values(InterstitialCase{"AdsOffSkipsQuietly", AdvertisingMode::InActive, true, true,
                                     true, "", false},
                    InterstitialCase{"OfflineShowsTheNotice", AdvertisingMode::Active, true, true,
                                     true, "", false},
                    InterstitialCase{"CappedBeatsReady", AdvertisingMode::Active, false, true, true,
                                     "interstitial is capped", false},
                    InterstitialCase{"NotReady", AdvertisingMode::Active, false, false, false,
                                     "interstitial is not ready", false},
                    InterstitialCase{"ReadyIsShownAndWaitedFor", AdvertisingMode::Active, false,
                                     false, true, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, OnlyTheSdkEndsTheInterstitialWait) {
    // The first pass ends the wait with a failed show, the second with a failed load.
    for (const bool failByLoad : {false, true}) {
        bool ended = false;
        Ads().StartRoutine([](AdManager& ads, bool& done) -> engine::Routine {
            co_await ads.ShowInterstitialRoutine("DefaultInterstitial");
            done = true;
        }(Ads(), ended));
        Ads().Mode = AdvertisingMode::InActive;  // switching ads off does not end it
        Frames(3);
        EXPECT_FALSE(ended);
        const engine::AdError error{520, "No internet connection"};
        failByLoad ? _sdk->Interstitial.loadFailed.Invoke(error)
                   : _sdk->Interstitial.showFailed.Invoke(error);
        Frame();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(Ads().IsPlayingVideo);
        // Ads go back on for the second pass; otherwise its request would be skipped and there
        // would be no wait to test.
        Ads().Mode = AdvertisingMode::Active;
    }
}

TEST_F(AdManagerTest, ASecondRequestRestartsTheNoticeWithItsText) {
    engine::Network::SetForcedOffline(true);
    Ads().ShowRewardVideo("Game_Over", [] {});
    Frames(60);
    const float later = NoticeState().normalizedTime;
    engine::Network::SetForcedOffline(false);
    _sdk->rewardedAvailable = false;
    Ads().ShowRewardVideo("Game_Over", [] {});
    Frame();
    EXPECT_EQ(Notice(), "Now preparing ad.");
    EXPECT_TRUE(NoticeState().IsName("ErrorMessage"));
    // After 60 frames the first notice is well under way. If the second request changed only the
    // text, the time would have moved past the earlier reading; a smaller value proves that the
    // animation began again.
    EXPECT_LT(NoticeState().normalizedTime, later);
}

TEST_F(AdManagerTest, PauseAndResumeAreReported) {
    Ads().OnApplicationPause(true);
    Ads().OnApplicationPause(false);
    EXPECT_EQ(_sdk->calls, (std::vector<std::string>{"Pause", "Resume"}));
}

}  // namespace
