/*
 * Plays a generated animation that turns numbered children of an object on one at a time, and
 * reads back which child is active as time passes. The controller and the children meet only
 * through the names from FrameChildName. Inputs that cannot make a sequence must give a null
 * controller and a log message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/ui/FrameSequence.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class FrameSequenceTest : public testing_support::EngineTest {};

// Which of the frame children is on, as a string of 0 and 1.
std::string Shown(const std::vector<GameObject*>& frames) {
    std::string shown;
    for (const GameObject* f : frames) {
        shown += f->GetActiveSelf() ? '1' : '0';
    }
    return shown;
}

TEST_F(FrameSequenceTest, ShowsOneFrameChildAfterAnotherAndKeepsTheLast) {
    GameObject& effect = GameObject::Create("Effect");
    std::vector<GameObject*> frames;
    for (int i = 0; i < 3; ++i) {
        // The animation finds its children by name, so they have to be called what FrameChildName
        // returns for their index.
        frames.push_back(&GameObject::Create(game::FrameChildName(i), &effect.GetTransform()));
    }
    auto& animator = effect.AddComponent<engine::Animator>();
    auto controller = game::MakeFrameSequenceController("Show", 3, 0.1f);
    ASSERT_NE(controller, nullptr);
    animator.SetController(controller);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).length, 0.3f);

    // Frames of 1/60 s, looked at every 0.05 s: frame 1 takes over at 0.1 s, frame 2 at 0.2 s and
    // stays on to the end and beyond.
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 24; ++frame) {
        Frame();
        // Three frames are 0.05 s, so 24 frames give eight samples. The second falls at 0.1 s, the
        // fourth at 0.2 s, and the last two lie past the end at 0.3 s.
        if (frame % 3 == 0) {
            seen.push_back(Shown(frames));
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"100", "010", "010", "001", "001", "001", "001", "001"}));
    EXPECT_TRUE(Logs().empty());
}

TEST_F(FrameSequenceTest, ASequenceThatCannotPlayIsReported) {
    EXPECT_EQ(game::MakeFrameSequenceController("Show", 0, 0.1f), nullptr);
    EXPECT_EQ(game::MakeFrameSequenceController("Show", 3, 0.0f), nullptr);
    EXPECT_EQ(game::MakeFrameSequenceController("Show", 3, std::numeric_limits<float>::quiet_NaN()),
              nullptr);
    // One message for each refused call: no frames, no duration, and a duration that is not a
    // number.
    EXPECT_EQ(Logs().size(), 3u);
}

}  // namespace
