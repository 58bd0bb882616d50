#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/video/RenderTexture.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

std::shared_ptr<engine::Texture> SolidTexture(int w, int h, std::uint32_t rgba) {
    auto t = std::make_shared<engine::Texture>(w, h, "solid");
    for (std::size_t i = 0; i < t->Pixels().size(); i += 4) {
        t->Pixels()[i] = static_cast<std::uint8_t>(rgba >> 24);
        t->Pixels()[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        t->Pixels()[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        t->Pixels()[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return t;
}

class OffscreenRenderTest : public testing_support::EngineTest {
protected:
    ~OffscreenRenderTest() override {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }
};

// Pixel coordinates below are from the picture's top-left (as PNG viewers show them).
TEST_F(OffscreenRenderTest, DrawsSpritesFilledImagesAndTextWhereTheyBelong) {
    engine::OffscreenTarget target(200, 400);
    ASSERT_TRUE(target.IsValid());

    // World: a camera seeing 4 x 2 units (100 px per unit), a red 1 x 1 sprite at (0.5, 1).
    GameObject& cameraObject = GameObject::Create("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(2.0f);
    camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    GameObject& spriteObject = GameObject::Create("sprite");
    spriteObject.GetTransform().SetPosition({0.5f, 1.0f, 0.0f});
    spriteObject.AddComponent<engine::SpriteRenderer>().SetSprite(std::make_shared<engine::Sprite>(
        SolidTexture(100, 100, 0xff0000ff), engine::PixelRect{0, 0, 100, 100}));

    // UI: a green image filled halfway from the left along the bottom, and a white label.
    GameObject& canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    GameObject& bar = GameObject::Create<RectTransform>("bar", &canvasObject.GetTransform());
    auto& barRect = static_cast<RectTransform&>(bar.GetTransform());
    barRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    barRect.SetPivot({0.5f, 0.0f});
    barRect.SetSizeDelta({0.0f, 40.0f});
    auto& image = bar.AddComponent<engine::Image>();
    image.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    image.SetType(engine::Image::Type::Filled);
    image.SetFillAmount(0.5f);
    GameObject& label = GameObject::Create<RectTransform>("label", &canvasObject.GetTransform());
    auto& labelRect = static_cast<RectTransform&>(label.GetTransform());
    labelRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    labelRect.SetPivot({0.5f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 60.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("<color=#FFFFFF>HHHH</color>");
    text.SetFontSize(40);
    text.SetAlignment(engine::TextAnchor::UpperCenter);

    // A raw image showing a render texture, top half yellow, in the middle of the left edge.
    auto rt = std::make_shared<engine::RenderTexture>(10, 10, 24, "rt");
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::uint8_t* p = &rt->Pixels()[(y * 10 + x) * 4];
            p[0] = 255;
            p[1] = y < 5 ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    rt->MarkChanged();
    GameObject& raw = GameObject::Create<RectTransform>("raw", &canvasObject.GetTransform());
    auto& rawRect = static_cast<RectTransform&>(raw.GetTransform());
    rawRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rawRect.SetPivot({0.0f, 0.5f});
    rawRect.SetSizeDelta({40.0f, 40.0f});
    raw.AddComponent<engine::RawImage>().SetTexture(rt);

    Frame();
    auto frame = target.Capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->PixelAt(20, 190) >> 8, 0xffff00u);  // raw image, upper half
    EXPECT_EQ(frame->PixelAt(20, 210) >> 8, 0xff0000u);  // lower half
    ASSERT_EQ(frame->GetWidth(), 200);
    ASSERT_EQ(frame->GetHeight(), 400);
    auto rgb = [&](int x, int y) { return frame->PixelAt(x, y) >> 8; };
    // Sprite: world (0..1, 0.5..1.5) -> pixels x 100..200, y 50..150 from the top.
    EXPECT_EQ(rgb(150, 100), 0xff0000u);
    EXPECT_EQ(rgb(50, 100), 0x0000ffu);  // background beside it
    // The bar covers the bottom 40 pixels, its left half only.
    EXPECT_EQ(rgb(50, 380), 0x00ff00u);
    EXPECT_EQ(rgb(150, 380), 0x0000ffu);
    EXPECT_EQ(rgb(99, 395), 0x00ff00u);
    EXPECT_EQ(rgb(101, 395), 0x0000ffu);
    if (engine::TextRasterizer::FontAvailable()) {
        // Somewhere in the label's top band some pixels are white; none outside it.
        int white = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                white += rgb(x, y) == 0xffffffu ? 1 : 0;
            }
        }
        EXPECT_GT(white, 50);
        // A new text redraws the label (in the same texture).
        text.SetText("<color=#FFFFFF>H</color>");
        Frame();
        auto after = target.Capture();
        int whiteAfter = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                whiteAfter += (after->PixelAt(x, y) >> 8) == 0xffffffu ? 1 : 0;
            }
        }
        EXPECT_GT(whiteAfter, 10);
        EXPECT_LT(whiteAfter, white / 2);
    }
    const auto png = std::filesystem::temp_directory_path() /
                     ("slingclimb_offscreen_test_" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(target.SavePng(png));
    auto reread = engine::Texture::LoadFile(png);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->PixelAt(150, 100), frame->PixelAt(150, 100));
    if (std::getenv("SLINGCLIMB_KEEP_TEST_PICTURES") == nullptr) {
        std::filesystem::remove(png);
    }
}

TEST_F(OffscreenRenderTest, MirroredAndFlippedSpritesShowTheirOtherSide) {
    engine::OffscreenTarget target(100, 100);
    GameObject& cameraObject = GameObject::Create("cam");
    cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(0.5f);
    // Left half red, right half green.
    auto t = SolidTexture(100, 100, 0xff0000ff);
    for (int y = 0; y < 100; ++y) {
        for (int x = 50; x < 100; ++x) {
            t->Pixels()[(y * 100 + x) * 4] = 0;
            t->Pixels()[(y * 100 + x) * 4 + 1] = 255;
        }
    }
    GameObject& o = GameObject::Create("sprite");
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::make_shared<engine::Sprite>(t, engine::PixelRect{0, 0, 100, 100}));
    Frame();
    EXPECT_EQ(target.Capture()->PixelAt(20, 50) >> 8, 0xff0000u);
    o.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // turned around
    Frame();
    EXPECT_EQ(target.Capture()->PixelAt(20, 50) >> 8, 0x00ff00u);
    r.SetFlipX(true);  // and flipped back
    Frame();
    EXPECT_EQ(target.Capture()->PixelAt(20, 50) >> 8, 0xff0000u);
}

// An opaque picture drawn at full alpha covers what is below without blending; faded, or once its
// pixels are no longer all opaque, it blends again.
TEST_F(OffscreenRenderTest, OpaquePicturesCoverAndTranslucentOnesBlend) {
    engine::OffscreenTarget target(100, 100);
    auto& camera = GameObject::Create("cam").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(0.5f);
    camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    auto t = SolidTexture(100, 100, 0xff0000ff);
    auto& r = GameObject::Create("sprite").AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::make_shared<engine::Sprite>(t, engine::PixelRect{0, 0, 100, 100}));
    const auto centre = [&] { return target.Capture()->PixelAt(50, 50) >> 8; };
    struct Step {
        const char* what;
        float alpha;         // the renderer's colour alpha
        std::uint8_t pixel;  // the texture's alpha
        std::uint32_t expected;
    };
    const Step steps[] = {
        {"opaque", 1.0f, 255, 0xff0000u},
        {"faded", 0.5f, 255, 0x800080u},
        {"opaque again", 1.0f, 255, 0xff0000u},
        {"translucent pixels", 1.0f, 128, 0x800080u},
        {"opaque pixels again", 1.0f, 255, 0xff0000u},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        r.SetColor({1.0f, 1.0f, 1.0f, step.alpha});
        if (t->Pixels()[3] != step.pixel) {
            for (std::size_t i = 3; i < t->Pixels().size(); i += 4) {
                t->Pixels()[i] = step.pixel;
            }
            t->MarkChanged();
        }
        Frame();
        const std::uint32_t got = centre();
        // Blending rounds a little either way.
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff),
                        static_cast<int>((step.expected >> shift) & 0xff), 3)
                << std::hex << got;
        }
    }
}

// A file's picture leaves memory once the device holds it; when the device loses its textures
// (a reset), the picture is read from its file again and drawn as before.
TEST_F(OffscreenRenderTest, APictureDrawnFromItsFileComesBackAfterTheDeviceLosesIt) {
    const auto backend = engine::SdlRenderBackend::CreateOffscreen(100, 100);
    ASSERT_TRUE(backend);
    auto& render = GetEngine().GetSystem<engine::RenderSystem>();
    render.SetBackend(backend.get());
    testing_support::TempDirectory temp;
    const auto file = temp.Path() / "red.png";
    ASSERT_TRUE(SolidTexture(100, 100, 0xff2000ff)->SavePng(file));
    const auto picture = engine::Texture::LoadFile(file);
    ASSERT_TRUE(picture);
    auto& camera = GameObject::Create("cam").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(0.5f);
    camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    GameObject::Create("sprite").AddComponent<engine::SpriteRenderer>().SetSprite(
        std::make_shared<engine::Sprite>(picture, engine::PixelRect{0, 0, 100, 100}));

    Frame();
    EXPECT_EQ(backend->ReadFrame()->PixelAt(50, 50), 0xff2000ffu);
    EXPECT_FALSE(picture->PixelsInMemory());
    backend->TexturesLost();
    Frame();
    EXPECT_EQ(backend->ReadFrame()->PixelAt(50, 50), 0xff2000ffu);
    EXPECT_FALSE(picture->PixelsInMemory()) << "uploaded again, and let go again";
    render.SetBackend(nullptr);
}

}  // namespace
