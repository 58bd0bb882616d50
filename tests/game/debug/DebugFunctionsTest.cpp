/*
 * Runs the debug panel's functions on small hand-built object trees: the panel's manager, the
 * advertising switch, the two-tap wipe of the saved data, the speed slider and the frame rate
 * display. The pattern is to fill a component's fields as the scene set-up would, act through a
 * click handler, the slider or SetActive, and then read the label, the store, the scene or the
 * clock. Opening and closing the panel is played by SetActive, which the switch and the wipe rely
 * on to refresh themselves. The slider tests also use the audio manager, whose warnings depend on
 * the game speed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioManagerFixture.h"
#include "game/debug/DebugFunctionDeleteSaveData.h"
#include "game/debug/DebugFunctionManager.h"
#include "game/debug/DebugFunctionSwitchAdvertisingMode.h"
#include "game/debug/DebugFunctionTimeScale.h"
#include "game/debug/FpsDisplay.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::GameObject;

// Creates the object with a RectTransform and under its parent from the start, as the panel's
// interface parts are laid out.
GameObject& Child(const std::string& name, engine::Transform& parent) {
    return GameObject::Create<engine::RectTransform>(name, &parent);
}

// Counts the calls of Initialize, so that a missing call and a repeated one can be told apart.
class CountingFunction : public game::DebugFunctionBase {
public:
    void Initialize() override { ++initialized; }
    int initialized = 0;
};

class DebugFunctionsTest : public testing_support::EngineTest {};

TEST_F(DebugFunctionsTest, TheManagerRemovesThePanelUnlessKeptAndThenInitialisesItsFunctions) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // A Ref turns false once its object is destroyed, which is how the removal is seen below;
        // a plain pointer could not tell.
        engine::Ref<GameObject> root;
        engine::Ref<CountingFunction> function;
        {
            engine::LifecycleBatch batch;  // the scene set-up: fields are set before Awake
            GameObject& object = GameObject::Create("DebugFunctionManager");
            auto& manager = object.AddComponent<game::DebugFunctionManager>();
            manager._keepPanel = keep;
            GameObject& panel = Child("Panel", object.GetTransform());
            function = panel.AddComponent<CountingFunction>();
            panel.SetActive(false);
            manager._debugRootObject = panel;
            root = object;
        }
        Frame();
        // Without `_keepPanel` the manager's whole object goes, and not just the panel under it.
        EXPECT_EQ(static_cast<bool>(root), keep);
        if (keep) {
            // The panel has been inactive since the set-up, so the manager must also reach
            // functions on inactive objects.
            EXPECT_EQ(function->initialized, 1);
            auto* manager = root->GetComponent<game::DebugFunctionManager>();
            manager->OnClickSwitchButton();
            EXPECT_TRUE(manager->_debugRootObject->GetActiveSelf());
            manager->OnClickSwitchButton();
            EXPECT_FALSE(manager->_debugRootObject->GetActiveSelf());
            Frames(3);
            // Opening and closing the panel and further frames must not initialise a function a
            // second time.
            EXPECT_EQ(function->initialized, 1);
        }
    }
}

TEST_F(DebugFunctionsTest, TheAdvertisingSwitchShowsTheManagersModeAndStepsThroughTheModes) {
    using game::AdvertisingMode;
    auto& ads = GameObject::Create("AdManager").AddComponent<game::AdManager>();
    GameObject& row = GameObject::Create<engine::RectTransform>("AdvertisingMode");
    // Inactive before the component is added, so that the function first becomes enabled when the
    // row opens below, with its label and the manager's mode already set.
    row.SetActive(false);
    auto& function = row.AddComponent<game::DebugFunctionSwitchAdvertisingMode>();
    function._valueText = Child("Value", row.GetTransform()).AddComponent<engine::Text>();
    const engine::Text& label = *function._valueText;
    const engine::Color green{0, 1, 0, 1};
    const engine::Color red{1, 0, 0, 1};
    struct Step {
        const char* what;
        AdvertisingMode mode;
        const char* text;
        engine::Color color;
    };
    ads.Mode = AdvertisingMode::Active;
    row.SetActive(true);  // the panel opens
    const Step steps[] = {{"opened", AdvertisingMode::Active, "ON", green},
                          {"one tap", AdvertisingMode::InActive, "OFF", red},
                          {"two taps", AdvertisingMode::Active, "ON", green}};
    // Step 0 checks the label right after opening, without a tap; each later step taps once.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        if (i > 0) {
            function.OnClick();
        }
        EXPECT_EQ(ads.Mode, steps[i].mode);
        EXPECT_EQ(label.GetText(), steps[i].text);
        EXPECT_EQ(label.GetColor(), steps[i].color);
    }

    // Reopened, the label follows the manager's mode as it is now.
    row.SetActive(false);
    // Changed while the row is closed and without going through the function, so only a fresh read
    // on opening can give OFF.
    ads.Mode = AdvertisingMode::InActive;
    row.SetActive(true);
    EXPECT_EQ(label.GetText(), "OFF");
    function.OnClick();
    EXPECT_EQ(ads.Mode, AdvertisingMode::Active);
}

// The wipe: the kept services with the transition manager, the title scene, a store with values.
class DeleteSaveDataTest : public testing_support::EngineTest {
protected:
    DeleteSaveDataTest() {
        EXPECT_TRUE(engine::PreferenceStore::Open(_data.Path()));
        engine::PreferenceStore::SetInt("point", 120);
        engine::PreferenceStore::SetString("stage_id", "3");
        auto& services = GameObject::Create("Services");
        // Keeps the services, and with them the panel and `wipe`, alive when the title scene is
        // loaded; the tests go on using that pointer.
        engine::SceneManager::DontDestroyOnLoad(services);
        services.AddComponent<game::SceneTransitionManager>();
        engine::SceneManager::RegisterScene(game::SceneBuildIndex::TitleScene, "TitleScene",
                                            [](engine::Scene&) { GameObject::Create("Title"); });
        GameObject& panel = Child("Panel", services.GetTransform());
        wipe = &panel.AddComponent<game::DebugFunctionDeleteSaveData>();
        GameObject& first = Child("First", panel.GetTransform());
        GameObject& second = Child("Second", panel.GetTransform());
        second.SetActive(false);
        wipe->_firstButtonObject = first;
        wipe->_secondButtonObject = second;
    }
    ~DeleteSaveDataTest() override { engine::PreferenceStore::Close(); }

    bool FirstShown() const { return wipe->_firstButtonObject->GetActiveSelf(); }
    bool SecondShown() const { return wipe->_secondButtonObject->GetActiveSelf(); }
    // Gives -1 when no scene is active, so that the tests can compare before any scene has been
    // loaded.
    static int ActiveScene() {
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene != nullptr ? scene->GetBuildIndex() : -1;
    }

    testing_support::TempDirectory _data;
    game::DebugFunctionDeleteSaveData* wipe = nullptr;
};

TEST_F(DeleteSaveDataTest, TheFirstTapOnlyArmsAndClosingThePanelDisarms) {
    wipe->OnClickFirst();
    EXPECT_FALSE(FirstShown());
    EXPECT_TRUE(SecondShown());
    // Leaves time for a scene change to come through, had the first tap already set one off.
    Frames(2);
    EXPECT_TRUE(engine::PreferenceStore::HasKey("point"));
    EXPECT_NE(ActiveScene(), game::SceneBuildIndex::TitleScene);

    // Closing between the two taps takes the arming back, so a later visit to the panel starts
    // again with the first button.
    wipe->GetGameObject().SetActive(false);  // the panel closes
    wipe->GetGameObject().SetActive(true);
    EXPECT_TRUE(FirstShown());
    EXPECT_FALSE(SecondShown());
}

TEST_F(DeleteSaveDataTest, TheSecondTapEmptiesTheStoreAndReturnsToTheTitle) {
    wipe->OnClickFirst();
    wipe->OnClickSecond();
    // The button and both keys are checked before any frame runs: the store is emptied within the
    // tap itself, and only the scene change needs frames.
    EXPECT_FALSE(SecondShown());
    EXPECT_FALSE(engine::PreferenceStore::HasKey("point"));
    EXPECT_FALSE(engine::PreferenceStore::HasKey("stage_id"));
    Frames(2);  // no fade: the title is there by the next frame
    EXPECT_EQ(ActiveScene(), game::SceneBuildIndex::TitleScene);
}

// The speed slider as the panel builds it (0 to 3), over the audio manager with one source.
class TimeScaleTest : public audio_test::AudioManagerTest {
protected:
    TimeScaleTest() {
        engine::Screen::SetSize(540, 960);
        auto& canvas = GameObject::Create<engine::RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& row = Child("TimeScale", canvas.GetTransform());
        function = &row.AddComponent<game::DebugFunctionTimeScale>();
        slider = &Child("Slider", row.GetTransform()).AddComponent<engine::Slider>();
        // The range must reach past 1, or the 2.5 set in the test below would be clamped.
        slider->SetMaxValue(3.0f);
        slider->SetValueWithoutNotify(1.0f);
        function->_slider = *slider;
        function->_valueText = Child("Value", row.GetTransform()).AddComponent<engine::Text>();
        // Captured by value, because this local ends with the constructor while the listener lives
        // on in the slider.
        engine::Ref<game::DebugFunctionTimeScale> ref = *function;
        // The value passed is ignored: OnValueChanged takes no argument and has `_slider` to read
        // it from.
        slider->OnValueChanged().AddListener([ref](float) { ref->OnValueChanged(); });
    }
    // The tests leave the speed at 2.5 or 0; this puts normal speed back.
    ~TimeScaleTest() override { engine::Time::SetTimeScale(1.0f); }

    game::DebugFunctionTimeScale* function = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(TimeScaleTest, TheSliderSetsTheGameSpeedAndShowsIt) {
    game::AudioManager& audio = MakeManager(1);
    struct Row {
        float value;
        const char* label;
        int droppedEffectWarnings;  // the audio manager stays quiet above 1
    };
    // The labels carry no trailing zeros: 1.0 is shown as 1 and 2.5 as 2.5.
    const Row rows[] = {{0.0f, "0", 1}, {0.5f, "0.5", 1}, {1.0f, "1", 1}, {2.5f, "2.5", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        slider->SetValue(row.value == 1.0f ? 0.25f : 1.0f);  // so that the next set is a change
        slider->SetValue(row.value);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), row.value);
        EXPECT_EQ(function->_valueText->GetText(), row.label);
        ClearLogs();
        // With one source and no frame in between, the second call is dropped at each speed; only
        // the warning differs. StopSe then frees the source for the next row.
        audio.PlaySe("Se_Long");
        audio.PlaySe("Se_Long");
        EXPECT_EQ(CountLog("no available audioSource exists."), row.droppedEffectWarnings);
        audio.StopSe("Se_Long");
    }
}

TEST_F(TimeScaleTest, AtZeroGameTimeStandsStillWhileTheFrameRateReadOutGoesOn) {
    auto& fps = GameObject::Create<engine::RectTransform>("Fps").AddComponent<engine::Text>();
    fps.GetGameObject().AddComponent<game::FpsDisplay>()._fpsText = fps;
    slider->SetValue(0.0f);
    Frame();
    const double gameTime = engine::Time::CurrentTime();
    // 60 frames are one second of real time, twice the display's interval, so a read-out is due
    // even though game time does not move.
    Frames(60);
    EXPECT_DOUBLE_EQ(engine::Time::CurrentTime(), gameTime);
    EXPECT_FALSE(fps.GetText().empty());
}

class FpsDisplayTest : public testing_support::EngineTest {};

TEST_F(FpsDisplayTest, ShowsTheFramesOfEachIntervalOfRealTime) {
    // The fixture's clock runs 1/60 s a frame. The first interval is measured from start-up.
    auto& label = GameObject::Create<engine::RectTransform>("Fps").AddComponent<engine::Text>();
    auto& fps = label.GetGameObject().AddComponent<game::FpsDisplay>();
    fps._fpsText = label;
    int frames = 0;
    // The cap of 100 frames, about 1.7 s, ends the loop if no text ever appears; the upper limit
    // on the time then fails.
    while (label.GetText().empty() && frames < 100) {
        Frame();
        ++frames;
    }
    const double firstShownAt = engine::Time::RealtimeSinceStartup();
    // The read-out must come in the first frame at or after 0.5 s; the small allowance covers
    // rounding in the summed frame times.
    EXPECT_GE(firstShownAt, 0.5 - 1e-6);
    EXPECT_LT(firstShownAt, 0.5 + 1.0 / 60.0);
    const float shown = std::stof(label.GetText());
    // One frame more or less in an interval of 30 shifts the value by 2 (31 / 0.5 = 62), which the
    // tolerance of 2.5 lets through.
    EXPECT_NEAR(shown, 60.0f, 2.5f);

    // Blanked by hand, so that any text found later must come from a new read-out.
    label.SetText("");
    Frames(29);  // less than 0.5 s since the last read-out: nothing new
    EXPECT_EQ(label.GetText(), "");
    // 29 frames are 0.483 s and 31 are 0.517 s, so the interval ends within these two.
    Frames(2);
    EXPECT_NEAR(std::stof(label.GetText()), 60.0f, 2.5f);
}

}  // namespace
