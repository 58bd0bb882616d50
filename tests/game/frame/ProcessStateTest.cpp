/*
 * Checks that process-wide state does not leak from one engine to the next. Each table entry pairs
 * an action that changes some state with a test for its default. The loop runs the action under a
 * first engine, destroys that engine, builds another and expects the default again. It uses a
 * plain TEST and not the engine fixture, because it has to control when each engine is built and
 * destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/DragTracker.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Settings.h"
#include "game/savedata/GamePlayingData.h"

namespace {

// Whatever one engine's run set in the process, the next engine starts from the defaults (a test
// that runs the boot scene must not leave its frame rate or multi-touch to the next test).
TEST(ProcessStateTest, AnEngineBuiltAfterAnotherSeesTheDefaults) {
    engine::ResetProcessState();
    engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);
    // Records what a fresh random sequence yields first, for the "random sequence" case. The
    // second reset rewinds the sequence after this draw.
    const int firstDraw = engine::Random::Range(0, 1 << 30);
    engine::ResetProcessState();
    int heard = 0;
    // Keeps the first engine's asset alive, so a freshly loaded one cannot reuse its address and
    // the pointer comparison stays meaningful.
    std::shared_ptr<engine::TextAsset> loaded;

    struct Case {
        const char* name;
        // Runs while the first engine is alive.
        std::function<void()> set;
        // Called twice per case: it must be false after set and true under the next engine, so it
        // may not depend on being called only once.
        std::function<bool()> isDefault;
    };
    const Case cases[] = {
        {"target frame rate", [] { engine::Application::SetTargetFrameRate(30); },
         [] { return engine::Application::TargetFrameRate() == -1; }},
        {"multi-touch", [] { engine::Application::SetMultiTouchEnabled(false); },
         [] { return engine::Application::MultiTouchEnabled(); }},
        {"run in background", [] { engine::Application::SetRunInBackground(true); },
         [] { return !engine::Application::RunInBackground(); }},
        {"quit request", [] { engine::Application::Quit(); },
         [] { return !engine::Application::IsQuitRequested(); }},
        {"screen size", [] { engine::Screen::SetSize(100, 200); },
         [] {
             return engine::Screen::Width() == engine::Screen::DefaultWidth &&
                    engine::Screen::Height() == engine::Screen::DefaultHeight;
         }},
        {"settings",
         [] {
             engine::SettingsDocument document;
             // The value does not matter; the check asks whether the key is present at all.
             document.values["window"]["vsync"] = false;
             engine::Settings::SetDocument(document);
         },
         [] { return !engine::Settings::Has("window.vsync"); }},
        {"random sequence",
         [] {
             engine::Random::InitState(7);
             engine::Random::Range(0, 10);
         },
         [&] {
             // The count is tested first, so the comparing draw is made only when nothing has been
             // drawn yet, and it is then the first of the sequence.
             return engine::Random::DrawCount() == 0 &&
                    engine::Random::Range(0, 1 << 30) == firstDraw;
         }},
        {"log listeners", [&] { engine::Log::Subscribe([&](auto, auto, auto) { ++heard; }); },
         [&] {
             // Clears what earlier messages added, so only the message below can be heard.
             heard = 0;
             engine::Log::Info("after the engine");
             return heard == 0;
         }},
        {"resource cache", [&] { loaded = engine::Resources::Load<engine::TextAsset>("settings"); },
         [&] { return engine::Resources::Load<engine::TextAsset>("settings") != loaded; }},
        {"drag threshold", [] { engine::DragTracker::SetDefaultThreshold(50.0f); },
         [] { return engine::DragTracker::DefaultThreshold() == 5.0f; }},
        {"forced offline", [] { engine::Network::SetForcedOffline(true); },
         [] { return !engine::Network::IsForcedOffline(); }},
        {"game playing data",
         [] {
             game::GamePlayingData::InGamePlayCount = 3;
             game::GamePlayingData::MusicSelectScrollPositionY = 0.5f;
         },
         [] {
             return game::GamePlayingData::InGamePlayCount == 0 &&
                    game::GamePlayingData::MusicSelectScrollPositionY == 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope destroys this engine before the next one is built.
            engine::Engine first;
            c.set();
            // Guards against a case that proves nothing, such as one setting a value equal to the
            // default. A failure here ends the whole test, while the EXPECT below lets the
            // remaining cases run.
            ASSERT_FALSE(c.isDefault()) << "the case changes nothing";
        }
        engine::Engine next;
        EXPECT_TRUE(c.isDefault());
    }
}

}  // namespace
