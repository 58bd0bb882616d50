/*
 * Checks an orthographic camera against a fixed portrait screen: conversions between world and
 * screen, which objects are told they are about to be drawn, and how the main camera is found. The
 * drawing tests attach small recording components to sprites, run whole frames and then read what
 * was recorded.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Screen;
using engine::Vector3;

class CameraTest : public testing_support::EngineTest {
protected:
    CameraTest() { Screen::SetSize(1080, 1920); }
    // The screen size is static and outlasts the fixture, so later tests need the default back.
    ~CameraTest() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }

    Camera& MakeCamera(const char* name, float size, Vector3 position) {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetPosition(position);
        Camera& camera = o.AddComponent<Camera>();
        camera.SetOrthographicSize(size);
        return camera;
    }
};

// Neighbouring floats near 1160 are about 0.0001 apart, so this tolerance leaves room for a few
// rounding steps in pixel values.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, WorldAndScreenConversionsFollowSizeAspectAndPosition) {
    Camera& camera = MakeCamera("MainCamera", 4.8f, {1.0f, 2.0f, -10.0f});
    // 1080 x 1920 at size 4.8: 9.6 units high, 5.4 wide; 200 pixels per unit.
    EXPECT_NEAR(camera.GetAspect(), 0.5625f, 1e-6f);
    // The camera's own position lands in the middle of the screen, and z becomes the distance from
    // the camera: 0 - (-10) = 10.
    ExpectNear(camera.WorldToScreenPoint({1.0f, 2.0f, 0.0f}), {540.0f, 960.0f, 10.0f});
    // Half the view is 2.7 wide and 4.8 high, so this point is the lower left corner: screen
    // coordinates start there and y grows upwards.
    ExpectNear(camera.WorldToScreenPoint({1.0f - 2.7f, 2.0f - 4.8f, 0.0f}), {0.0f, 0.0f, 10.0f});
    // One unit right and up of the centre adds 200 pixels each way: 540 + 200 and 960 + 200.
    ExpectNear(camera.WorldToScreenPoint({2.0f, 3.0f, 0.0f}), {740.0f, 1160.0f, 10.0f});
    ExpectNear(camera.ScreenToWorldPoint({740.0f, 1160.0f, 10.0f}), {2.0f, 3.0f, 0.0f});
    // Round trips hold at other sizes too.
    camera.SetOrthographicSize(5.85f);
    const Vector3 p{-0.3f, 7.25f, 0.0f};
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p);
    EXPECT_EQ(camera.GetName(), "MainCamera");
}

// Records the cameras that were about to draw its object.
class DrawWatcher : public engine::Component {
public:
    void OnWillRenderObject(const Camera& camera) override { seen.push_back(camera.GetName()); }
    std::vector<std::string> seen;
};

TEST_F(CameraTest, ObjectsInViewHearWhichCameraIsAboutToDrawThem) {
    MakeCamera("MainCamera", 4.8f, {0.0f, 0.0f, -10.0f});
    auto texture = std::make_shared<engine::Texture>(100, 100);
    auto sprite = std::make_shared<engine::Sprite>(texture, engine::PixelRect{0, 0, 100, 100});

    auto makeWatched = [&](const char* name, Vector3 at) -> DrawWatcher& {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
        return o.AddComponent<DrawWatcher>();
    };
    DrawWatcher& inside = makeWatched("inside", {0.0f, 4.0f, 0.0f});
    // The sprite is one unit wide, so its left edge is at 3.19 - 0.5 = 2.69, just inside the
    // view's edge at 2.7.
    DrawWatcher& edge = makeWatched("edge", {2.7f + 0.49f, 0.0f, 0.0f});  // overlaps by 0.01
    DrawWatcher& outside = makeWatched("outside", {0.0f, -5.4f, 0.0f});   // 0.1 below the view
    Frame();
    EXPECT_EQ(inside.seen, std::vector<std::string>{"MainCamera"});
    EXPECT_EQ(edge.seen.size(), 1u);
    EXPECT_TRUE(outside.seen.empty());

    // A disabled renderer is not drawn, so its object hears nothing.
    inside.GetGameObject().GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    // Dropping the record of the first frame makes the check below cover only the frame drawn
    // after disabling.
    inside.seen.clear();
    Frame();
    EXPECT_TRUE(inside.seen.empty());
}

// Makes the first canvas of the run while its object is about to be drawn.
class CanvasMaker : public engine::Component {
public:
    void OnWillRenderObject(const Camera&) override {
        ++calls;
        // Only the first call creates a canvas, so the second frame runs with it already there.
        if (calls == 1) {
            GameObject& canvas = GameObject::Create<engine::RectTransform>("Canvas");
            canvas.AddComponent<engine::Canvas>();
        }
    }
    int calls = 0;
};

TEST_F(CameraTest, AFirstCanvasMadeWhileDrawingLeavesTheFrameDrawnOnce) {
    MakeCamera("MainCamera", 4.8f, {0.0f, 0.0f, -10.0f});
    auto texture = std::make_shared<engine::Texture>(100, 100);
    GameObject& o = GameObject::Create("maker");
    o.AddComponent<engine::SpriteRenderer>().SetSprite(
        std::make_shared<engine::Sprite>(texture, engine::PixelRect{0, 0, 100, 100}));
    const CanvasMaker& maker = o.AddComponent<CanvasMaker>();
    Frame();
    // Had the new canvas caused the same frame to be drawn again, the count would be 2 here.
    EXPECT_EQ(maker.calls, 1);
    Frame();
    EXPECT_EQ(maker.calls, 2);
}

TEST_F(CameraTest, MainFindsTheCameraTaggedMainCamera) {
    MakeCamera("Other", 5.0f, {});
    Camera& main = MakeCamera("MainCamera", 5.0f, {});
    // The object's name is already MainCamera, yet nothing is found: only the tag set below
    // counts.
    EXPECT_EQ(Camera::Main(), nullptr);
    main.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &main);
}

}  // namespace
