/*
 * Tests what the result and continue dialogs do with the points and the run's state when ads are
 * on. The fixture puts a scripted ad SDK in place, starts a run with 10 points already saved and
 * gives the ad manager its two controllers. A test then changes the game state to open a dialog,
 * presses its buttons by calling the click handlers, and fires the SDK's events by hand to play
 * the part of the ad. The results are read from the saved points, the SDK's call list and the game
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/ads/InterstitialController.h"
#include "game/ads/RewardVideoController.h"
#include "support/ScriptedAdSdk.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

using game::GameState;

// The run's dialogs with ads switched on, over a scripted SDK whose events the test fires.
class RunDialogAdsTest : public ingame_test::InGameTest {
protected:
    // The scripted SDK is made current before the controllers are initialised, so that it is the
    // one they find. The ad manager is fetched only after the run has started.
    RunDialogAdsTest() : _sdk(std::make_shared<testing_support::ScriptedAdSdk>()) {
        engine::AdMediationSdk::SetCurrent(_sdk);
        game::StandardSaveData::SavePoint(10);
        StartRun(1);
        game::AdManager& ads = *game::AdManager::Instance();
        ads.Mode = game::AdvertisingMode::Active;
        ads._rewardVideoController =
            ads.GetGameObject().AddComponent<game::RewardVideoController>();
        ads._interstitialController =
            ads.GetGameObject().AddComponent<game::InterstitialController>();
        ads._rewardVideoController->Initialize();
        ads._interstitialController->Initialize();
    }

    template <class D>
    D* OpenAfter(GameState state) {
        Manager().ChangeState(state);
        // A fatal assertion cannot be used in a function that returns a value, so a dialog that
        // never opens comes back as null and the caller must check for it.
        EXPECT_TRUE(FramesUntil([] { return engine::FindObjectOfType<D>() != nullptr; }, 800));
        return engine::FindObjectOfType<D>();
    }

    std::shared_ptr<testing_support::ScriptedAdSdk> _sdk;
};

TEST_F(RunDialogAdsTest, ADoublePressOfNoBanksOnceWhileTheInterstitialRuns) {
    Manager().UpdatePointCount(4);
    auto* dialog = OpenAfter<game::ResultDialog>(GameState::GameClear);
    ASSERT_NE(dialog, nullptr);
    dialog->OnClickNoButton();
    // The first press decides. The second no must not ask for another interstitial, and the late
    // yes must not start a rewarded video.
    dialog->OnClickNoButton();
    dialog->OnClickYesButton();
    Frames(10);
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 10) << "nothing banked before the ad is gone";
    EXPECT_EQ(
        std::count(_sdk->calls.begin(), _sdk->calls.end(), "ShowInterstitial DefaultInterstitial"),
        1);
    EXPECT_FALSE(_sdk->Called("ShowRewardedVideo Level_Complete"));
    // Closing the ad is what lets the points through: 10 saved plus 4 from the run make 14.
    _sdk->Interstitial.closed.Invoke();
    Frames(5);
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 14);
}

// A rewarded yes banks exactly three times the run's points (not four: the single share of the no
// path is not added too), also when there are none; a double press asks for one video only.
class RewardedResultTest : public RunDialogAdsTest, public testing::WithParamInterface<int> {};

TEST_P(RewardedResultTest, BanksThreeTimesTheRunsPoints) {
    const int points = GetParam();
    Manager().UpdatePointCount(points);
    auto* dialog = OpenAfter<game::ResultDialog>(GameState::GameClear);
    ASSERT_NE(dialog, nullptr);
    dialog->OnClickYesButton();
    // Neither the second yes nor the no after it may count, or the video would be asked for twice
    // or the single share banked as well.
    dialog->OnClickYesButton();
    dialog->OnClickNoButton();
    EXPECT_EQ(
        std::count(_sdk->calls.begin(), _sdk->calls.end(), "ShowRewardedVideo Level_Complete"), 1);
    // The reward comes before the close, the order that pays out. With 5 points the total is 10 +
    // 15 = 25, and with 0 it stays at 10.
    _sdk->RewardedVideo.rewarded.Invoke(engine::AdPlacement{"Level_Complete"});
    _sdk->RewardedVideo.closed.Invoke();
    Frames(3);
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 10 + 3 * points);
    EXPECT_EQ(engine::FindObjectOfType<game::ResultDialog>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Points, RewardedResultTest, testing::Values(5, 0));

TEST_F(RunDialogAdsTest, AContinueWithoutARewardKeepsTheDialogAndItsButtons) {
    auto* dialog = OpenAfter<game::ContinueDialog>(GameState::Miss);
    ASSERT_NE(dialog, nullptr);
    dialog->OnClickYesButton();
    EXPECT_TRUE(dialog->IsBusy());
    // With no reward fired first, the close only frees the buttons, and the game stays in the
    // missed state.
    _sdk->RewardedVideo.closed.Invoke();  // closed before the reward
    Frame();
    EXPECT_FALSE(dialog->IsBusy()) << "the player may choose again";
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Miss);

    _sdk->rewardedAvailable = false;  // "Now preparing ad.": nothing changes
    dialog->OnClickYesButton();
    Frame();
    EXPECT_FALSE(dialog->IsBusy());

    _sdk->rewardedAvailable = true;
    dialog->OnClickYesButton();
    // The reward alone continues the run; the close event has not been fired yet.
    _sdk->RewardedVideo.rewarded.Invoke(engine::AdPlacement{"Game_Over"});
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Continue);
}

}  // namespace
