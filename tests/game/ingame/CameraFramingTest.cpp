/*
 * Checks how the orthographic camera is sized for a screen shape and how it follows the climber
 * upwards. The sizing tests compare a static calculation, and the component that applies it, with
 * sizes worked out by hand. The follow test moves a climber through a sequence of heights and
 * reads the camera's position one frame after each. The screen size is shared engine state, so it
 * is set before the sizing component is added.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/ingame/CameraSizeUpdater.h"
#include "game/ingame/FollowCamera.h"
#include "support/EngineFixture.h"

namespace {

using game::CameraSizeUpdater;

class CameraFramingTest : public testing_support::EngineTest {};

TEST_F(CameraFramingTest, TheReferenceAreaStaysVisibleOnEveryScreenShape) {
    struct Case {
        int width;
        int height;
        CameraSizeUpdater::BaseType base;
        float size;
    };
    using B = CameraSizeUpdater::BaseType;
    // Half the reference height is 960 / 100 / 2 = 4.8, and half the reference width, 2.7, times
    // the aspect is the size that keeps the width in view. At 1080x2340 that is 2.7 * 2.1667 =
    // 5.85, which Both takes over 4.8. At 1536x2048 it is 2.7 * 1.3333 = 3.6, so Both stays at 4.8
    // while Width takes 3.6.
    for (const Case c : {Case{1080, 1920, B::Both, 4.8f}, Case{1080, 2340, B::Both, 5.85f},
                         Case{1536, 2048, B::Both, 4.8f}, Case{1536, 2048, B::Width, 3.6f},
                         Case{1080, 2340, B::Height, 4.8f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Height over width, so a taller screen gives a larger number.
        const float aspect = static_cast<float>(c.height) / static_cast<float>(c.width);
        EXPECT_NEAR(CameraSizeUpdater::OrthographicSizeFor(aspect, c.base, 540, 960, 100), c.size,
                    0.01f);
        if (c.base == B::Both) {
            // The component sizes its camera as it is made.
            engine::Screen::SetSize(c.width, c.height);
            auto& object = engine::GameObject::Create("MainCamera");
            auto& camera = object.AddComponent<engine::Camera>();
            object.AddComponent<CameraSizeUpdater>();
            EXPECT_NEAR(camera.GetOrthographicSize(), c.size, 0.01f);
            engine::Destroy(object);
            Frame();
        }
    }
}

TEST_F(CameraFramingTest, TheSizeIsRecomputedOnlyWhenTheAspectChanges) {
    engine::Screen::SetSize(1080, 1920);
    auto& object = engine::GameObject::Create("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    auto& updater = object.AddComponent<CameraSizeUpdater>();
    updater._isAlwaysUpdate = true;
    // The size 1 is a marker that the calculation would not give here. It survives the first frame
    // because the aspect is still 1.7778, and is replaced once the aspect becomes 2.1667.
    camera.SetOrthographicSize(1.0f);
    engine::Screen::SetSize(540, 960);  // same aspect
    Frame();
    EXPECT_EQ(camera.GetOrthographicSize(), 1.0f);
    engine::Screen::SetSize(1080, 2340);
    Frame();
    EXPECT_NEAR(camera.GetOrthographicSize(), 5.85f, 0.01f);
}

TEST_F(CameraFramingTest, TheCameraRisesWithTheClimberAndNeverComesDown) {
    auto& cameraObject = engine::GameObject::Create("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(4.8f);
    cameraObject.GetTransform().SetPosition({0, 4.8f, -10});
    auto& climber = engine::GameObject::Create("Player");
    cameraObject.AddComponent<game::FollowCamera>()._followObject = climber;
    struct Step {
        float climberY;
        float cameraY;
    };
    // At or below the half-height nothing moves; above it the camera centres the climber; a fall
    // leaves the camera where it was.
    for (const Step s : {Step{1.0f, 4.8f}, Step{4.8f, 4.8f}, Step{7.5f, 7.5f}, Step{3.0f, 7.5f},
                         Step{9.0f, 9.0f}, Step{-20.0f, 9.0f}}) {
        // The steps share one camera, so their order matters: a height of 3.0 expects 7.5 only
        // because the step before it raised the camera there.
        climber.GetTransform().SetPosition({0.3f, s.climberY, 0});
        Frame();
        EXPECT_NEAR(cameraObject.GetTransform().GetPosition().y, s.cameraY, 1e-4f) << s.climberY;
        // The climber is at x 0.3, yet the camera's x stays exactly 0: the follow acts on the
        // height alone.
        EXPECT_EQ(cameraObject.GetTransform().GetPosition().x, 0.0f);
    }
}

}  // namespace
