/*
 * Drives a LocalAdNetwork through loading, showing, closing and paying out ads without waiting in
 * real time. The fixture owns the clock: Make builds a network that reads it, Run moves it on
 * frame by frame and pumps, and Take hands over the event log and empties it. Events are delivered
 * by pumping, so the tests run some frames between a call and the check of its events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/LocalAdNetwork.h"

namespace {

using engine::LocalAdNetwork;
using engine::LocalAdNetworkConfig;

// The network with a hand-driven clock and every event written down in order.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // A test may call this twice: the new network replaces the old one, but _now and _events carry
    // over, so leftover events must be taken first or they mix with the new ones.
    void Make(LocalAdNetworkConfig config, std::unique_ptr<engine::AdScreen> screen = nullptr) {
        _network = std::make_unique<LocalAdNetwork>(
            config, [this] { return _now; }, std::move(screen));
        auto& r = _network->RewardedVideo;
        r.opened.AddListener([this] { _events.push_back("opened"); });
        r.started.AddListener([this] { _events.push_back("started"); });
        r.ended.AddListener([this] { _events.push_back("ended"); });
        r.closed.AddListener([this] { _events.push_back("closed"); });
        r.rewarded.AddListener([this](const engine::AdPlacement& p) {
            _events.push_back("rewarded " + p.placementName);
        });
        r.showFailed.AddListener(
            [this](const engine::AdError& e) { _events.push_back("showFailed " + e.description); });
        r.availabilityChanged.AddListener(
            [this](bool a) { _events.push_back(a ? "available" : "unavailable"); });
        auto& i = _network->Interstitial;
        i.opened.AddListener([this] { _events.push_back("i.opened"); });
        i.showSucceeded.AddListener([this] { _events.push_back("i.showSucceeded"); });
        i.closed.AddListener([this] { _events.push_back("i.closed"); });
        i.loadFailed.AddListener([this](const engine::AdError& e) {
            _events.push_back("i.loadFailed " + e.description);
        });
        i.showFailed.AddListener([this](const engine::AdError& e) {
            _events.push_back("i.showFailed " + e.description);
        });
        // Init comes after the listeners are attached, so the log can't miss an event it gives
        // rise to.
        _network->Init("key", {engine::AdUnit::RewardedVideo, engine::AdUnit::Interstitial,
                               engine::AdUnit::Banner});
    }
    // Advances the clock in frames of 1/60 s.
    void Run(double seconds) {
        // Time moves before the pump, so each pump sees the new time. The loop takes whole frames
        // and may end slightly past the asked time, so checks need a margin around a deadline.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            _now += 1.0 / 60;
            _network->Pump();
        }
    }
    std::vector<std::string> Take() { return std::exchange(_events, {}); }

    double _now = 0.0;
    std::unique_ptr<LocalAdNetwork> _network;
    std::vector<std::string> _events;
};

TEST_F(LocalAdNetworkTest, ARewardedAdPaysOutAtItsEndBeforeItCloses) {
    Make({.loadSeconds = 0.5, .rewardedSeconds = 3.0});
    EXPECT_FALSE(_network->IsRewardedVideoAvailable());
    Run(0.6);
    EXPECT_TRUE(_network->IsRewardedVideoAvailable());
    Take();
    // The 3 s ad is checked at about 2.9 s, when it has started but not ended, and at about 3.1 s,
    // when it has ended and paid. It then stays open until CloseAd.
    _network->ShowRewardedVideo("Game_Over");
    EXPECT_TRUE(Take().empty()) << "events wait for the next pump";
    Run(2.9);
    EXPECT_EQ(Take(), (std::vector<std::string>{"unavailable", "opened", "started"}));
    Run(0.2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"ended", "rewarded Game_Over"}));
    _network->CloseAd();
    Run(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"closed"}));
    Run(0.6);
    EXPECT_TRUE(_network->IsRewardedVideoAvailable()) << "the next ad loads after the close";
}

TEST_F(LocalAdNetworkTest, ClosingARewardedAdEarlyForfeitsTheReward) {
    Make({.loadSeconds = 0.0, .rewardedSeconds = 3.0});
    Run(0.1);
    _network->ShowRewardedVideo("Level_Complete");
    Run(1.0);
    Take();
    _network->CloseAd();
    // Five more seconds go well beyond the 3 s at which the ad would have ended, so a late reward
    // would show up here. The "available" is the next ad, which loads at once because loadSeconds
    // is 0.
    Run(5.0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"closed", "available"}));
}

TEST_F(LocalAdNetworkTest, FillOfflineAndShowingTwiceFail) {
    Make({.fillRate = 0.0, .loadSeconds = 0.1});
    Run(10);
    EXPECT_FALSE(_network->IsRewardedVideoAvailable()) << "a network that never fills";
    // The rewarded failure comes first because the interstitial still has 0.1 s of loading to go
    // before it can fail. In the offline half the load gets 0.2 s before the show, so the order
    // turns round.
    _network->ShowRewardedVideo("Game_Over");
    _network->LoadInterstitial();
    Run(0.2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"showFailed No ads to show",
                                                "i.loadFailed No ads to show"}));

    Make({.loadSeconds = 0.1, .offline = true});
    _network->LoadInterstitial();
    Run(0.2);
    _network->ShowRewardedVideo("Game_Over");
    Run(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.loadFailed No internet connection",
                                                "showFailed No internet connection"}));
}

TEST_F(LocalAdNetworkTest, PlacementsAreCappedPerSessionAndByInterval) {
    Make({.loadSeconds = 0.0,
          .rewardedSeconds = 0.0,
          .maxPerSession = 2,
          .minSecondsBetween = 10.0,
          .autoClose = true});
    Run(0.1);
    EXPECT_FALSE(_network->IsRewardedVideoPlacementCapped("Game_Over"));
    _network->ShowRewardedVideo("Game_Over");
    Run(0.1);
    EXPECT_TRUE(_network->IsRewardedVideoPlacementCapped("Game_Over")) << "10 s between shows";
    EXPECT_FALSE(_network->IsRewardedVideoPlacementCapped("Level_Complete"));
    Run(10.0);
    EXPECT_FALSE(_network->IsRewardedVideoPlacementCapped("Game_Over"));
    _network->ShowRewardedVideo("Game_Over");
    // Waiting 11 s rules out the 10 s interval, so only the limit of 2 shows can still cap the
    // placement.
    Run(11.0);
    EXPECT_TRUE(_network->IsRewardedVideoPlacementCapped("Game_Over")) << "2 a session";
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesOnlyAfterItsDelay) {
    Make({.loadSeconds = 0.5, .interstitialCloseDelaySeconds = 2.0});
    _network->ShowInterstitial("DefaultInterstitial");
    Run(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"i.showFailed No ads to show"}));
    _network->LoadInterstitial();
    Run(0.6);
    ASSERT_TRUE(_network->IsInterstitialReady());
    _network->ShowInterstitial("DefaultInterstitial");
    _network->CloseAd();  // no close button yet
    // The early close is dropped, not kept for later: the ad is still up after 1 s, and the second
    // CloseAd, at about 2.1 s, is past the 2 s delay and works.
    Run(1.0);
    EXPECT_TRUE(_network->IsShowing());
    Run(1.1);
    _network->CloseAd();
    Run(0.1);
    EXPECT_FALSE(_network->IsShowing());
    EXPECT_FALSE(_network->IsInterstitialReady()) << "one load serves one show";
    // "available" belongs to the rewarded ad, which loads without being asked 0.5 s after Init,
    // later than the first Take.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"available", "i.opened", "i.showSucceeded", "i.closed"}));
}

// A screen that plays a clip of a given length (0: a still picture).
class ClipScreen : public engine::AdScreen {
public:
    explicit ClipScreen(double clipSeconds) : _clipSeconds(clipSeconds) {}
    void SetCallbacks(Callbacks) override {}
    // The network uses this length when rewardedSeconds is 0; returning 0 stands for a still
    // picture.
    double Open(Kind, const std::string&) override { return _clipSeconds; }
    void Update(double, bool, bool) override {}
    void Close() override {}
    void SetBannerShown(bool) override {}

private:
    double _clipSeconds;
};

// A rewarded ad lasts as long as the clip on screen unless a length is set; a still picture lasts
// 5 s.
TEST_F(LocalAdNetworkTest, ARewardedAdLastsAsLongAsItsClip) {
    struct Case {
        double rewardedSeconds;
        double clipSeconds;
        double expected;
    };
    for (const Case c : {Case{0.0, 7.0, 7.0}, Case{0.0, 0.0, 5.0}, Case{3.0, 7.0, 3.0}}) {
        SCOPED_TRACE(testing::Message()
                     << "set " << c.rewardedSeconds << " s, clip " << c.clipSeconds << " s");
        // Each case starts from time 0 with a new network, whose reward count begins at 0.
        _now = 0.0;
        Make({.loadSeconds = 0.0, .rewardedSeconds = c.rewardedSeconds},
             std::make_unique<ClipScreen>(c.clipSeconds));
        Run(0.1);
        _network->ShowRewardedVideo("Game_Over");
        // For the 7 s clip this stops at about 6.9 s with nothing paid; the next run goes on to
        // about 7.1 s and finds one reward.
        Run(c.expected - 0.1);
        EXPECT_EQ(_network->GetCounts().rewardsPaid, 0);
        Run(0.2);
        EXPECT_EQ(_network->GetCounts().rewardsPaid, 1);
    }
}

}  // namespace
