#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextRasterizer.h"
#include "tests/game/ingame/InGameFixture.h"

namespace {

// A device that remembers every picture it was given, ahead (Prepare) or in a frame, and lists
// the ones drawn that it did not have yet: what a real device would upload as they show.
class UploadWatcher : public engine::RenderBackend {
public:
    int Width() const override { return 540; }
    int Height() const override { return 960; }
    void BeginFrame(engine::Color) override {}
    void Clear(engine::Color) override {}
    void Prepare(const std::shared_ptr<engine::Texture>& texture) override {
        if (texture) {
            _held.insert(texture);
        }
    }
    void DrawQuad(const std::shared_ptr<engine::Texture>& texture, const engine::ScreenQuad&,
                  engine::Color color) override {
        if (texture && color.a > 0.0f && _held.insert(texture).second) {
            drawnNew.push_back(texture->GetName());
        }
    }
    void SetClip(const engine::ScreenRect*) override {}
    void EndFrame() override {}
    std::shared_ptr<engine::Texture> ReadFrame() override { return nullptr; }

    std::vector<std::string> drawnNew;  // by name, since the list was last cleared

private:
    std::set<std::shared_ptr<engine::Texture>> _held;
};

using game::GameState;

class DialogPrepareTest : public ingame_test::InGameTest {};

// The stage's build gets the result dialog ready: the frame it opens in, at the end of a cleared
// run, draws no picture the device did not have, and rasterises only the labels whose text the
// run's result sets (the points); the dialog built for it is gone and none is open before.
TEST_F(DialogPrepareTest, TheResultDialogOpensWithItsPicturesAndLabelsReady) {
    if (!engine::TextRasterizer::FontAvailable(engine::FontFace::Display)) {
        GTEST_SKIP() << "no UI font installed";
    }
    engine::Application::SetHeadless(false);
    UploadWatcher device;
    engine::Engine::Current().GetSystem<engine::RenderSystem>().SetBackend(&device);
    StartRun(2);  // no tutorial
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentGameState() == GameState::Playing; }));
    EXPECT_EQ(engine::FindObjectOfType<game::ResultDialog>(), nullptr);
    EXPECT_EQ(game::DialogManager::Instance()->OpenDialogCount(), 0u);

    device.drawnNew.clear();
    Manager().ChangeState(GameState::GameClear);
    ASSERT_TRUE(
        FramesUntil([] { return engine::FindObjectOfType<game::ResultDialog>() != nullptr; }));
    Frames(60);  // the dialog's first second
    for (const std::string& name : device.drawnNew) {
        EXPECT_EQ(name, "text") << "a picture decoded and uploaded as the dialog opened";
    }
    EXPECT_LE(device.drawnNew.size(), 2u) << "labels rasterised as the dialog opened";
    engine::Engine::Current().GetSystem<engine::RenderSystem>().SetBackend(nullptr);
}

}  // namespace
