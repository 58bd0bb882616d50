/*
 * Drives whole runs of the in-game scene through its state machine, from the entry to a clear or a
 * game over. Each test starts a run on a chosen stage, pushes the manager into a state such as
 * Miss or GameClear, and lets frames pass until the matching dialog appears. It then presses the
 * dialog's buttons by calling their handlers. Results are read from the manager while the run
 * lasts and from the saved data once it has ended.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

using game::GameState;
using ingame_test::InGameTest;

class InGameFlowTest : public InGameTest {};

// The run's states as the entry drives them: Setup and GameStart run through (without a fade
// service the fade-in ends at once), then the tutorial on stage 1 only.
struct StartCase {
    int stage;
    GameState afterFadeIn;
};
class RunStartTest : public InGameTest, public testing::WithParamInterface<StartCase> {};

TEST_P(RunStartTest, SetupLeadsToTheTutorialOnStageOneOnly) {
    StartRun(GetParam().stage);
    EXPECT_EQ(Manager().CurrentGameState(), GetParam().afterFadeIn);
    // The missing fade service is logged, and the run still reaches its state.
    EXPECT_TRUE(HasLog("Type : FadeManager"));
}

INSTANTIATE_TEST_SUITE_P(Stages, RunStartTest,
                         testing::Values(StartCase{1, GameState::Tutorial},
                                         StartCase{2, GameState::Playing},
                                         StartCase{5, GameState::Playing}));

TEST_F(InGameFlowTest, RepeatedStatesAreIgnoredAndPlayingStartsNothing) {
    StartRun(2);
    ASSERT_EQ(Manager().CurrentGameState(), GameState::Playing);
    Manager().ChangeState(GameState::Playing);
    Manager().ChangeState(GameState::Miss);
    Manager().ChangeState(GameState::Miss);  // a second miss report opens no second dialog
    // The dialog opens some time after the miss, so these frames give a second one the chance to
    // appear before the count is taken.
    Frames(70);
    EXPECT_EQ(engine::FindObjectsOfType<game::ContinueDialog>().size(), 1u);
}

TEST_F(InGameFlowTest, PointsAddUpAndThePopupShowsTheLastOnes) {
    StartRun(2);
    Manager().UpdatePointCount(1);
    // The counter adds up to 1 + 3 = 4, while the popup shows just the latest gain.
    Manager().UpdatePointCount(3);
    EXPECT_EQ(Manager().PointCount, 4);
    EXPECT_EQ(Manager()._pointText->GetText(), "4");
    EXPECT_EQ(Manager()._getPointText->GetText(), "+ 3");
}

TEST_F(InGameFlowTest, EveryMissOffersAContinueAndAContinueResumesPlay) {
    StartRun(2);
    // Three rounds show that a continue can be taken again after an earlier one in the same run.
    for (int miss = 0; miss < 3; ++miss) {
        SCOPED_TRACE(miss);
        Manager().ChangeState(GameState::Miss);
        ASSERT_TRUE(FramesUntil([&] { return engine::FindObjectOfType<game::ContinueDialog>(); }));
        engine::FindObjectOfType<game::ContinueDialog>()->OnClickYesButton();
        // With ads inactive the rewarded choice pays out within the click, so the state has
        // changed before another frame runs.
        EXPECT_EQ(Manager().CurrentGameState(), GameState::Continue);
        ASSERT_TRUE(
            FramesUntil([&] { return Manager().CurrentGameState() == GameState::Playing; }));
        // The closed dialog has to be gone before the next round, or the wait there would find the
        // old one and press its button.
        Frames(2);
        EXPECT_EQ(engine::FindObjectOfType<game::ContinueDialog>(), nullptr);
    }
}

// A clear: banner, result dialog, points banked, the stage advanced (5 wraps to 1); a refused
// continue ends the run with nothing banked and the stage unchanged.
struct EndCase {
    // The points banked are those added to the balance of 10 saved before the run, not the final
    // balance.
    int stage;
    bool clear;
    bool tripled;
    int pointsBanked;
    int nextStage;
};
class RunEndTest : public InGameTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RunEndTest, StageAndPointsAfterTheRun) {
    const EndCase c = GetParam();
    // A balance other than 0 shows that banking adds to the saved points instead of replacing
    // them.
    game::StandardSaveData::SavePoint(10);
    StartRun(c.stage);
    Manager().UpdatePointCount(4);
    if (c.clear) {
        Manager().ChangeState(GameState::GameClear);
        ASSERT_TRUE(
            FramesUntil([] { return engine::FindObjectOfType<game::ResultDialog>(); }, 800));
        auto* dialog = engine::FindObjectOfType<game::ResultDialog>();
        EXPECT_EQ(dialog->_pointCountText->GetText(), "4");
        // Yes takes the tripled reward and No the plain one.
        c.tripled ? dialog->OnClickYesButton() : dialog->OnClickNoButton();
        // A second press while the first is being handled changes nothing.
        dialog->OnClickNoButton();
        dialog->OnClickYesButton();
    } else {
        Manager().ChangeState(GameState::Miss);
        ASSERT_TRUE(FramesUntil([] { return engine::FindObjectOfType<game::ContinueDialog>(); }));
        auto* dialog = engine::FindObjectOfType<game::ContinueDialog>();
        dialog->OnClickNoButton();
        // The refusal has already been taken, so this press must not turn the game over into a
        // continue.
        dialog->OnClickYesButton();
        EXPECT_EQ(Manager().CurrentGameState(), GameState::GameOver);
    }
    Frames(5);
    EXPECT_EQ(game::StandardSaveData::LoadPoint(), 10 + c.pointsBanked);
    EXPECT_EQ(game::StandardSaveData::LoadStageId(), c.nextStage);
}

// In the second row 4 points tripled make 12, so the saved balance ends at 10 + 12 = 22 and stage
// 5 is followed by 1. In the last row the balance stays at 10 and the stage at 4.
INSTANTIATE_TEST_SUITE_P(Runs, RunEndTest,
                         testing::Values(EndCase{3, true, false, 4, 4},
                                         EndCase{5, true, true, 12, 1},
                                         EndCase{1, true, false, 4, 2},
                                         EndCase{4, false, false, 0, 4}));

}  // namespace
