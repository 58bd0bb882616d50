/*
 * Drives the game's own scenes from the boot scene to the title and checks what a player would
 * meet on the way. The fixture opens a fresh preference store, registers the scenes and requests
 * the boot scene; nothing loads until a test runs frames. Tests that follow the start-up plant a
 * kept component that records state during each frame, then compare its record with the active
 * scene. Fades are started from a component's Update so that their length can be counted in whole
 * frames. The last test damages a copy of the assets and expects the loading screen to report it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/AndroidBackKeyManager.h"
#include "game/frame/ApplicationQuitDialog.h"
#include "game/frame/DialogManager.h"
#include "game/frame/FadeManager.h"
#include "game/frame/LoadingManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/frame/SetupManager.h"
#include "game/frame/StartupResources.h"
#include "game/scenes/GameScenes.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::SceneManager;
using game::SceneBuildIndex;

// Watches the start-up from a kept object: each frame's bar scale (in LateUpdate, before the end
// of the frame loads scenes) and the scenes loaded after the frame.
class StartupWatcher : public engine::Component {
public:
    // Adds one entry in every frame, even when there is no loading screen, so that an index into
    // barScale is also a frame index. The entry is -1 when no manager or no bar exists, a value no
    // real scale in these checks can be mistaken for.
    void LateUpdate() override {
        game::LoadingManager* loading = engine::FindObjectOfType<game::LoadingManager>();
        barScale.push_back(loading != nullptr && loading->_progressRect
                               ? loading->_progressRect->GetLocalScale().x
                               : -1.0f);
    }
    std::vector<float> barScale;
};

// The real scenes of the game, started from the boot scene, with a fresh saved-data folder.
class StartupChainTest : public testing_support::EngineTest {
protected:
    // The store is opened before any scene code can run, because the set-up reads and writes
    // preferences. The load is asynchronous, so the boot scene becomes active in a later Frame().
    StartupChainTest() {
        engine::PreferenceStore::Open(_data.Path());
        game::RegisterGameScenes();
        SceneManager::LoadSceneAsync(SceneBuildIndex::BootScene);
    }
    // Scenes go first, so that components torn down here still find the store open. The folder
    // behind the store is a member and is deleted after this body has run.
    ~StartupChainTest() override {
        GetEngine().UnloadEverything();
        engine::PreferenceStore::Close();
    }

    std::string ActiveSceneName() const { return SceneManager::GetActiveScene()->GetName(); }

    // Runs frames until the title scene has had its entry initialised.
    void RunToTitle() {
        // The limit of 30 frames turns a stuck start-up into a failed assertion instead of an
        // endless loop. The scene name is tested first, so Transitions() is dereferenced only once
        // the title is active; IsLoading() then stays true until the entry has been initialised.
        for (int i = 0; i < 30 && (ActiveSceneName() != "TitleScene" || Transitions()->IsLoading());
             ++i) {
            Frame();
        }
        ASSERT_EQ(ActiveSceneName(), "TitleScene");
    }

    static game::SceneTransitionManager* Transitions() {
        return engine::FindObjectOfType<game::SceneTransitionManager>();
    }
    static game::DialogManager* Dialogs() {
        return engine::FindObjectOfType<game::DialogManager>();
    }

    // Press and release each get a frame of their own, so the key is up again on return and the
    // next call counts as a new press.
    void PressBack() {
        engine::Input::QueueKeyEvent(engine::Key::Escape, true);
        Frame();
        engine::Input::QueueKeyEvent(engine::Key::Escape, false);
        Frame();
    }
    // The quit dialogs that are open (not yet destroyed).
    static std::size_t QuitDialogs() {
        return engine::FindObjectsOfType<game::ApplicationQuitDialog>().size();
    }

    testing_support::TempDirectory _data;
};

// Pairs two records by index: barScale[i] is taken inside frame i and scenes[i] after that frame's
// loads. If the scenes were Boot, Boot, Setup, setupAt would be 2, with barScale[2] expected at 1
// and barScale[1] at 0, and nothing in between.
TEST_F(StartupChainTest, SetupActivatesOnlyAfterNinetyPercentAndTheBarJumpsToFull) {
    auto& watcherObject = engine::GameObject::Create("Watcher");
    // The watcher has to outlive the boot scene, or its record would stop at the first scene
    // change.
    SceneManager::DontDestroyOnLoad(watcherObject);
    auto& watcher = watcherObject.AddComponent<StartupWatcher>();
    std::vector<std::string> scenes;
    for (int i = 0; i < 8; ++i) {
        Frame();
        scenes.push_back(ActiveSceneName());
    }
    // Find the frame after which the set-up scene is active: in that frame the bar was full; before
    // it the bar had shown the held load's progress.
    const auto setupAt = std::find(scenes.begin(), scenes.end(), "SetupScene") - scenes.begin();
    // If the set-up scene never appeared, find returns the end and setupAt is 8, the size. The two
    // assertions keep both setupAt and setupAt - 1 inside the vectors before they are used as
    // indices.
    ASSERT_LT(setupAt, static_cast<long>(scenes.size()));
    ASSERT_GE(setupAt, 1);
    EXPECT_FLOAT_EQ(watcher.barScale[static_cast<std::size_t>(setupAt)], 1.0f);
    EXPECT_FLOAT_EQ(watcher.barScale[static_cast<std::size_t>(setupAt - 1)], 0.0f)
        << "the bar showed 0 in the frame the held load was requested";
    EXPECT_EQ(scenes[static_cast<std::size_t>(setupAt - 1)], "BootScene");
}

TEST_F(StartupChainTest, ReachesTheTitleWithFreeSkinsOwned) {
    RunToTitle();
    EXPECT_EQ(SceneManager::SceneCount(), 1u) << "boot, loading and set-up scenes are gone";
    EXPECT_NE(game::DialogManager::Instance(), nullptr);
    EXPECT_NE(game::FadeManager::Instance(), nullptr);
    // The fallback of 0 is also the failing value, so a missing key and a stored 0 both fail here.
    EXPECT_NE(engine::PreferenceStore::GetInt("select_character_skin_id", 0), 0);
    const engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr) << "the title's camera is the main one";
    EXPECT_EQ(main->GetName(), "MainCamera");
    // The streamed text is evaluated only when the expectation fails, that is when there is at
    // least one entry, so front() is not called on an empty list.
    EXPECT_TRUE(Logs().empty()) << Logs().front().text;
}

// Watches which pictures the active images and sprites show, frame by frame.
class ShownPictures : public engine::Component {
public:
    // Collects texture addresses as identities and does not read through them, so an entry may
    // outlast its texture. The set only grows: a picture shown for a single frame still counts.
    void LateUpdate() override {
        for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>()) {
            if (image->IsActiveAndEnabled() && image->GetSprite()) {
                shown.insert(image->GetSprite()->GetTexture().get());
            }
        }
        for (const engine::SpriteRenderer* sprite :
             engine::FindObjectsOfType<engine::SpriteRenderer>()) {
            if (sprite->IsActiveAndEnabled() && sprite->GetSprite()) {
                shown.insert(sprite->GetSprite()->GetTexture().get());
            }
        }
    }
    std::set<const engine::Texture*> shown;
};

// The pictures decoded while the window opens are ones the start-up shows before the title's
// first view is up (a stale entry would cost memory and time for nothing).
TEST_F(StartupChainTest, PicturesDecodedAheadAreShownOnTheWayToTheTitle) {
    auto& watcherObject = engine::GameObject::Create("Watcher");
    SceneManager::DontDestroyOnLoad(watcherObject);
    auto& watcher = watcherObject.AddComponent<ShownPictures>();
    RunToTitle();
    // One more frame lets the watcher also record pictures that become active just after the
    // title's entry was initialised.
    Frame();
    const std::vector<std::string> pictures = game::StartupPictures();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(pictures.empty());
    for (const std::string& path : pictures) {
        const auto sheet = engine::Resources::Load<engine::SpriteSheet>(path);
        ASSERT_TRUE(sheet) << path;
        // Compares addresses, so it relies on Load returning the same texture object that the
        // scenes displayed.
        EXPECT_TRUE(watcher.shown.contains(sheet->texture.get())) << path;
    }
}

TEST_F(StartupChainTest, QuitStampsTheQuitTimeAtAnyPoint) {
    // The engine is not restarted between passes, so the quit is sent after 1, 4 and 24 frames in
    // total. Clearing the store each time makes every pass prove that it wrote a stamp of its own.
    for (int frames : {1, 3, 20}) {
        SCOPED_TRACE(frames);
        engine::PreferenceStore::DeleteAll();
        Frames(frames);
        const engine::DateTime before = engine::DateTime::Now();
        GetEngine().SendApplicationQuit();
        ASSERT_TRUE(engine::PreferenceStore::HasKey("quit_date_time"));
        const engine::DateTime stamped =
            engine::DateTime::Parse(engine::PreferenceStore::GetString("quit_date_time"));
        // The second of slack admits a stamp that lost its fraction: a quit at 10.7 s stored as 10
        // s still passes, since 10 + 1 is not below 10.7.
        EXPECT_GE(stamped.Ticks() + engine::DateTime::TicksPerSecond, before.Ticks());
    }
}

TEST_F(StartupChainTest, BackKeyOpensOneQuitDialogAndReArms) {
    RunToTitle();
    // Release and second press are queued together, so the key goes down again in the very next
    // frame, while the first dialog is already open. Exactly one dialog must result.
    engine::Input::QueueKeyEvent(engine::Key::Escape, true);
    Frame();
    engine::Input::QueueKeyEvent(engine::Key::Escape, false);
    engine::Input::QueueKeyEvent(engine::Key::Escape, true);  // pressed again the next frame
    Frame();
    engine::Input::QueueKeyEvent(engine::Key::Escape, false);
    Frame();
    ASSERT_EQ(QuitDialogs(), 1u);

    // "No" closes it and re-arms the key.
    engine::FindObjectOfType<game::ApplicationQuitDialog>()->OnClickNoButton();
    Frame();
    EXPECT_EQ(QuitDialogs(), 0u);
    PressBack();
    ASSERT_EQ(QuitDialogs(), 1u);

    // A scene load removes it without its close event; the key is armed again all the same.
    Transitions()->Load(SceneBuildIndex::TitleScene, nullptr);
    Frames(3);
    EXPECT_EQ(QuitDialogs(), 0u);
    PressBack();
    EXPECT_EQ(QuitDialogs(), 1u);

    // "Yes" quits without closing the dialog.
    engine::FindObjectOfType<game::ApplicationQuitDialog>()->OnClickYesButton();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_FALSE(engine::Application::RunInBackground());
    EXPECT_EQ(QuitDialogs(), 1u);
    // The quit request is static application state, so it is withdrawn here and not left standing
    // for whatever runs next.
    engine::Application::ClearQuitRequest();
}

// Awaits the fade and then stores the frame in which it ended. The routine is started on the fade
// manager and keeps the reference and the pointer across frames, so both the manager and the int
// must live until it finishes.
engine::Routine TimedFade(game::FadeManager& fade, bool in, float sec, int* endFrame) {
    co_await fade.PlayFadeAnimationRoutine(in, engine::Color::Black(), sec);
    *endFrame = static_cast<int>(engine::Time::FrameCount());
}

// Starts a timed fade from its Update, as the game's buttons and flows do (inside a frame).
class FadeStarter : public engine::Component {
public:
    void Update() override {
        // The flag is cleared before the fade starts, so one request gives one fade. startFrame is
        // taken in the same Update, which makes endFrame - startFrame the length of the fade in
        // frames.
        if (pending) {
            pending = false;
            startFrame = static_cast<int>(engine::Time::FrameCount());
            game::FadeManager* fade = game::FadeManager::Instance();
            fade->StartRoutine(TimedFade(*fade, in, sec, &endFrame));
        }
    }
    bool pending = false;
    bool in = false;
    float sec = 1.0f;
    int startFrame = -1;
    int endFrame = -1;
};

TEST_F(StartupChainTest, FadeSecondsSetTheSpeed) {
    RunToTitle();
    Frames(70);  // the title's own fade-in is over
    game::FadeManager* fade = game::FadeManager::Instance();
    ASSERT_NE(fade, nullptr);
    auto& starter = engine::GameObject::Create("Starter").AddComponent<FadeStarter>();
    Frame();
    // Runs one fade and returns its length in frames. endFrame at -1 means still running; if 200
    // frames pass without an end, the result is negative or otherwise wrong and the comparison
    // below fails.
    auto measure = [&](bool in, float sec) {
        starter.pending = true;
        starter.in = in;
        starter.sec = sec;
        starter.endFrame = -1;
        for (int i = 0; i < 200 && starter.endFrame < 0; ++i) {
            Frame();
        }
        return starter.endFrame - starter.startFrame;
    };
    // The directions alternate out, in, out, starting from an uncovered screen, so each request
    // moves the cover to its other state. At 60 frames per second, 0.5 s is 30 frames and 1 s is
    // 60.
    const int half = measure(false, 0.5f);
    const int whole = measure(true, 1.0f);
    const int none = measure(false, 0.0f);
    // The animator switches (and advances) in the frame of the request, so the state has played
    // through after `sec` seconds of frames, and the routine ends in the routine phase after that.
    EXPECT_EQ(half, 30);
    EXPECT_EQ(whole, 60);
    EXPECT_EQ(none, 1) << "a fade of no time is over at once, not a division by zero";
    EXPECT_GT(fade->_fadeAnimator->GetSpeed(), 1.0f);
    EXPECT_TRUE(std::isfinite(fade->_fadeAnimator->GetSpeed()));
}

TEST_F(StartupChainTest, TheCoverTakesTouchesOnlyWhileItIsUp) {
    RunToTitle();
    Frames(70);
    auto& ui = GetEngine().GetSystem<engine::UiSystem>();
    const engine::Vector2 centre{270, 480};
    engine::GameObject* cover = &game::FadeManager::Instance()->_fadeImage->GetGameObject();
    EXPECT_NE(ui.RaycastTop(centre), cover) << "faded in: the cover is down";

    auto& starter = engine::GameObject::Create("Starter").AddComponent<FadeStarter>();
    starter.pending = true;
    starter.in = false;
    // The starter's default of 1 s takes 60 frames, so 70 leave a margin. endFrame starts at -1,
    // and a positive value proves that the fade has finished before the cover is probed.
    Frames(70);
    ASSERT_GT(starter.endFrame, 0);
    EXPECT_EQ(ui.RaycastTop(centre), cover) << "faded out: the cover is up and holds";
    EXPECT_FLOAT_EQ(game::FadeManager::Instance()->_fadeImage->GetColor().a, 1.0f);
}

TEST_F(StartupChainTest, BrokenPackagedDataStopsOnTheLoadingScreenNamingTheFile) {
    struct Case {
        const char* file;     // below assets
        const char* content;  // nullptr: the file is removed
        std::vector<std::string> shown;
    };
    // Rows are counted with the header as row 1, so the price "abc" is row 3, cell 2. The broken
    // JSON has five characters on its first line, so the parser runs out of input at column 6.
    const std::vector<Case> cases = {
        {"Csv/CharacterSkin.csv",
         "Id,Price\n1,0\n2,abc\n",
         {"Csv/CharacterSkin.csv", "row 3", "cell 2"}},
        {"Csv/CharacterSkin.csv", nullptr, {"Csv/CharacterSkin.csv: the file is missing"}},
        {"Csv/CharacterSkin.csv", "Id,Cost\n1,0\n", {"Csv/CharacterSkin.csv", "no column Price"}},
        {"Csv/CharacterSkin.csv", "Id,Price\n", {"Csv/CharacterSkin.csv", "no data rows"}},
        {"Anim/Fade.json", "{\"bad", {"Anim/Fade.json", "not valid JSON", "line 1, column 6"}},
        {"Anim/Dialog.json", "{\"layers\": []}", {"Anim/Dialog.json", "layers"}},
        {"Anim/Fade.json", nullptr, {"Anim/Fade.json: the file is missing"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file + std::string(c.content != nullptr ? " broken" : " missing"));
        // The first pass uses the boot load requested by the fixture. Later passes must clear the
        // engine and request it again, as the previous one is stopped on the error screen.
        if (i > 0) {
            GetEngine().UnloadEverything();
            SceneManager::LoadSceneAsync(SceneBuildIndex::BootScene);
        }
        // Each case damages its own full copy of the assets, so no fault carries over into the
        // next case.
        testing_support::TempDirectory assets;
        std::filesystem::copy(SLINGCLIMB_SOURCE_ASSETS_DIR, assets.Path(),
                              std::filesystem::copy_options::recursive);
        if (c.content != nullptr) {
            assets.Write(c.file, c.content);
        } else {
            std::filesystem::remove(assets.Path() / c.file);
        }
        engine::Resources::SetRoot(assets.Path());
        for (int f = 0; f < 12; ++f) {
            Frame();
        }
        // The root is set back before the assertions, which may leave the test early, and before
        // the temporary copy is deleted at the end of the pass.
        engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);
        EXPECT_NE(ActiveSceneName(), "TitleScene");
        game::LoadingManager* loading = engine::FindObjectOfType<game::LoadingManager>();
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(loading->IsShowingError());
        EXPECT_TRUE(game::SetupManager::StartupFailed());
        const std::string shown = loading->_errorText->GetText();
        for (const std::string& part : c.shown) {
            EXPECT_NE(shown.find(part), std::string::npos) << shown;
        }
        EXPECT_NE(shown.find("Press Esc or close the window to quit"), std::string::npos);
        for (const auto& part : loading->_loadingParts) {
            EXPECT_FALSE(part->IsActiveInHierarchy()) << "nothing says it is still loading";
        }
        // Nothing covers the message, whatever became of the fade.
        EXPECT_FALSE(
            game::FadeManager::Instance()->_fadeImage->GetGameObject().IsActiveInHierarchy());
    }
    // The loading screen of the last case is still up, so this checks the key that its message
    // promises.
    engine::Input::QueueKeyEvent(engine::Key::Escape, true);
    Frame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    engine::Application::ClearQuitRequest();
}

}  // namespace
