/*
 * Checks the pull gesture that aims and launches a jump, from pointer events to the climber's
 * velocity. Positions are in screen pixels and are scaled on each axis to a 540x960 reference
 * before their length counts, so the tests choose a screen size first and work out the corrected
 * length by hand. A pull goes through begin, drag and end events; the strength and the arrow are
 * read between them, and the release hands the jump to the player.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/SceneObjectExtensions.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

using game::GameState;

class PullingActionTest : public ingame_test::InGameTest {
protected:
    // Has to run first in each test, since the arrow helpers read the controller stored here. The
    // fixture has already set up the correction for 540x960, so it is reset after the new screen
    // size is set and before the scene is built.
    void Begin(int width, int height) {
        engine::Screen::SetSize(width, height);
        game::ResolutionUtility::ResetAspectCorrectionValue();
        StartRun(2);
        Frames(30);
        _pulling = Pulling();
    }
    engine::Ref<game::PullingActionController> _pulling;
    static engine::PointerEventData At(float x, float y) {
        engine::PointerEventData data;
        data.position = {x, y};
        return data;
    }
    float ArrowLength() { return game::GetRectTransform(*_pulling->_arrowImage)->GetHeight(); }
    bool ArrowShown() { return _pulling->_arrowRect->GetGameObject().GetActiveSelf(); }
    // Drags from (500, 1500) by the given screen offsets, one move each, and releases at the last.
    void Drag(std::initializer_list<engine::Vector2> moves) {
        Pulling().BeginDragEvent(At(500, 1500));
        engine::Vector2 last{500, 1500};
        for (engine::Vector2 m : moves) {
            last = {500 + m.x, 1500 + m.y};
            Pulling().DragEvent(At(last.x, last.y));
        }
        Pulling().EndDragEvent(At(last.x, last.y));
    }
};

TEST_F(PullingActionTest, StrengthAndArrowFollowTheCorrectedDragLength) {
    Begin(1080, 1920);
    EXPECT_EQ(game::ResolutionUtility::AspectCorrectionValue(), engine::Vector2(0.5f, 0.5f));
    struct Case {
        float pull;  // screen pixels straight down (corrected: half)
        float speed;
        float arrow;
        bool shown;
    };
    // Pulls of 520 and 700 pixels are 260 and 350 corrected; both give full strength, as 260 is
    // the cap. A pull of 310 is 155, halfway between 50 and 260, so the arrow is halfway between
    // 130 and 330, at 230. A pull of 40 is 20, too short to count, so the speed is 0 and the arrow
    // is hidden.
    for (const Case c : {Case{520, 10.0f, 330, true}, Case{700, 10.0f, 330, true},
                         Case{310, 7.5f, 230, true}, Case{40, 0.0f, 130, false}}) {
        SCOPED_TRACE(c.pull);
        Pulling().BeginDragEvent(At(500, 1500));
        Pulling().DragEvent(At(500, 1500 - c.pull));
        EXPECT_NEAR(Pulling().Speed(), c.speed, 1e-4f);
        EXPECT_NEAR(ArrowLength(), c.arrow, 1e-3f);
        EXPECT_EQ(ArrowShown(), c.shown);
        // Pointing straight down is angle 0: the arrow, pointing up, shows the jump.
        EXPECT_NEAR(Pulling()._arrowRect->GetEulerAngles().z, 0.0f, 1e-3f);
        // Cancelling ends the pull without a jump, so the next case starts with the climber still
        // standing.
        Pulling().CancelDrag();
    }
}

TEST_F(PullingActionTest, ReleaseJumpsTheOtherWayAndHysteresisKeepsTheLastStrength) {
    Begin(1080, 1920);
    // A pull of 520 pixels down is 260 corrected, which gives the full speed of 10, pointed up.
    Drag({{0, -520}});
    EXPECT_TRUE(Player().IsJumping());
    EXPECT_NEAR(Player()._rigidbody->GetVelocity().y, 10.0f, 0.05f) << "impulse (0, 10)";
    EXPECT_NEAR(Player()._rigidbody->GetVelocity().x, 0.0f, 1e-3f);
    // A pull begun in mid-jump is ignored, so the second half has to wait for the landing.
    ASSERT_TRUE(FramesUntil([&] { return !Player().IsJumping(); }));

    // Beyond 50 and back to 30..50: the last strength stays, the arrow at its shortest.
    Pulling().BeginDragEvent(At(500, 1500));
    Pulling().DragEvent(At(500, 1500 - 200));  // corrected 100
    // Kept for comparison, as the shorter pull that follows has to leave it unchanged.
    const float strength = Pulling().Speed();
    Pulling().DragEvent(At(500, 1500 - 80));  // corrected 40
    EXPECT_NEAR(Pulling().Speed(), strength, 1e-5f);
    EXPECT_NEAR(ArrowLength(), 130.0f, 1e-3f);
    Pulling().DragEvent(At(500, 1500 - 50));  // corrected 25: cancelled
    EXPECT_EQ(Pulling().Speed(), 0.0f);
    Pulling().EndDragEvent(At(500, 1500 - 50));
    EXPECT_FALSE(Player().IsJumping()) << "a cancelled pull makes no jump";
}

TEST_F(PullingActionTest, ATallScreenScalesEachAxisOnItsOwn) {
    Begin(1080, 2340);
    const engine::Vector2 c = game::ResolutionUtility::AspectCorrectionValue();
    EXPECT_NEAR(c.x, 0.5f, 1e-6f);
    EXPECT_NEAR(c.y, 960.0f / 2340.0f, 1e-6f);
    // 260 corrected pixels straight down need 260 / (960 / 2340) screen pixels.
    Pulling().BeginDragEvent(At(500, 2000));
    // The full pull is 260 / 0.41026 = 633.75 screen pixels. One pixel less is about 259.6
    // corrected and stays below full speed; one pixel more is about 260.4 and reaches it. Had the
    // x factor of 0.5 been used for y, the shorter pull would already be at the cap.
    Pulling().DragEvent(At(500, 2000 - 260.0f * 2340.0f / 960.0f + 1.0f));
    EXPECT_LT(Pulling().Speed(), 10.0f);
    Pulling().DragEvent(At(500, 2000 - 260.0f * 2340.0f / 960.0f - 1.0f));
    EXPECT_EQ(Pulling().Speed(), 10.0f);
    Pulling().CancelDrag();
}

TEST_F(PullingActionTest, DragsOutsidePlayOrMidJumpAreIgnoredAndADisabledSurfaceDropsThePull) {
    Begin(1080, 1920);
    Manager().ChangeState(GameState::Miss);
    Pulling().BeginDragEvent(At(500, 1500));
    EXPECT_FALSE(Pulling().IsDraging());
    Manager().ChangeState(GameState::Playing);

    Player().Jump({0, 6});
    Pulling().BeginDragEvent(At(500, 1500));
    EXPECT_FALSE(Pulling().IsDraging()) << "mid-jump";
    ASSERT_TRUE(FramesUntil([&] { return !Player().IsJumping(); }));

    // The reference is taken before the object is switched off, so the later calls reach the same
    // controller.
    game::PullingActionController& pulling = Pulling();
    pulling.BeginDragEvent(At(500, 1500));
    // 500 pixels are 250 corrected, a pull strong enough to jump if it were released.
    pulling.DragEvent(At(500, 1000));
    ASSERT_TRUE(ArrowShown());
    pulling.GetGameObject().SetActive(false);
    EXPECT_FALSE(pulling.IsDraging());
    EXPECT_FALSE(ArrowShown());
    pulling.GetGameObject().SetActive(true);
    // Switching the surface back on does not bring the pull back, so this release has nothing to
    // launch.
    pulling.EndDragEvent(At(500, 1000));
    EXPECT_FALSE(Player().IsJumping()) << "the release of a dropped pull makes no jump";
}

}  // namespace
