/*
 * Checks vibration at two levels against a bridge that records Java calls as text instead of
 * making them. VibrationAndroid is tested on bridges of its own, call by call and for several API
 * levels. CommonVibrator is tested through the shared bridge the fixture installs, and there the
 * question is how many requests get past its time window and the player's setting. The window is
 * kept in the static `_lastTime`, which the fixture resets before each test.
 */
#include <memory>
#include <string>
#include <vector>

#include "AudioManagerFixture.h"
#include "engine/core/Time.h"
#include "game/audio/CommonVibrator.h"
#include "support/RecordingJavaBridge.h"
#include "support/VibrationCallTable.h"

namespace audio_test {
namespace {

using testing_support::RecordingJavaBridge;

TEST(VibrationAndroidTest, EachOperationMakesTheJavaCallsOfItsApiLevel) {
    for (const auto& row : testing_support::VibrationCallTable()) {
        // Android gained VibrationEffect with API level 26, so 25 and 26 stand on either side of
        // the change and 33 must behave like 26.
        for (const int level : {25, 26, 33}) {
            auto bridge = std::make_shared<RecordingJavaBridge>(level);
            game::VibrationAndroid vibration(bridge);
            EXPECT_EQ(bridge->calls,
                      (std::vector<std::string>{"Activity.getSystemService(String vibrator)"}));
            // Drops the service lookup made by the constructor, so that only the calls of the
            // operation are compared.
            bridge->calls.clear();
            const int result = row.run(vibration);
            EXPECT_EQ(bridge->calls, level < 26 ? row.calls25 : row.calls26)
                << row.name << " at " << level;
            EXPECT_EQ(result, level < 26 ? row.result25 : row.result26)
                << row.name << " at " << level;
        }
    }
}

TEST(VibrationAndroidTest, TheVibratorIsAskedAndUsedWhateverItReports) {
    auto bridge = std::make_shared<RecordingJavaBridge>(26);
    bridge->hasVibrator = false;
    bridge->hasAmplitudeControl = false;
    game::VibrationAndroid vibration(bridge);
    EXPECT_FALSE(vibration.HasVibrator());
    EXPECT_FALSE(vibration.HasAmplituideControl());
    bridge->calls.clear();
    vibration.CreateOneShot(80);
    // Creating the effect and vibrating with it: both calls are made although the device reports
    // no vibrator.
    EXPECT_EQ(bridge->calls.size(), 2u);
}

// One process-wide recording bridge behind CommonVibrator, and game time in steps of 0.04 s.
class CommonVibratorTest : public AudioManagerTest {
protected:
    CommonVibratorTest() {
        static const auto bridge = std::make_shared<RecordingJavaBridge>(26);
        engine::JavaBridge::SetCurrent(bridge);
        _bridge = bridge.get();
        // Makes the shared instance now, so that its service lookup is recorded before the list is
        // cleared and not in the middle of a test.
        game::VibrationAndroid::Instance();
        _bridge->calls.clear();
        game::CommonVibrator::_lastTime = 0.0;
        GetEngine().SetClock(std::make_unique<engine::FixedFrameClock>(0.04));
    }
    int Vibrations() const {
        int n = 0;
        for (const auto& call : _bridge->calls) {
            // Adds 1 for each match; the call that creates the effect is left out, so one
            // vibration counts once.
            n += call == "Vibrator.vibrate(VibrationEffect)";
        }
        return n;
    }
    RecordingJavaBridge* _bridge = nullptr;
};

TEST_F(CommonVibratorTest, OneShotLetsOneVibrationThroughPerTenthOfASecondOfGameTime) {
    struct Row {
        const char* name;
        std::vector<int> callFrames;  // frames (0.04 s each) from the start of the row to each call
        float timeScale;
        int vibrations;
    };
    const std::vector<Row> rows = {
        {"0.08 s after the last", {2}, 1.0f, 0},
        {"0.12 s after the last", {3}, 1.0f, 1},
        {"0.04 s apart", {3, 4}, 1.0f, 1},
        {"0.12 s apart", {3, 6}, 1.0f, 2},
        {"a dropped call does not move the window", {3, 5, 6}, 1.0f, 2},
        {"same frame", {3, 3, 3}, 1.0f, 1},
        {"game time stands still", {3, 6, 9, 12}, 0.0f, 1},
        {"half speed", {3, 5, 9}, 0.5f, 2},
    };
    // Traced for {3, 5, 6}: the call at 0.12 s passes, the one at 0.20 s comes 0.08 s later and is
    // dropped, and the one at 0.24 s is 0.12 s after the last that passed, so it goes through. At
    // half speed a frame is 0.02 s: frame 5 comes 0.04 s after frame 3 and is dropped, frame 9
    // comes 0.12 s after it and passes.
    for (const Row& row : rows) {
        _bridge->calls.clear();
        engine::Time::SetTimeScale(1.0f);
        const double base = engine::Time::CurrentTime();
        game::CommonVibrator::_lastTime = base;  // as if one had just gone through
        int frame = 0;
        for (std::size_t i = 0; i < row.callFrames.size(); ++i) {
            // Call frames count from the start of the row, so only the difference is run; for a
            // repeated frame that is none.
            Frames(row.callFrames[i] - frame);
            frame = row.callFrames[i];
            // The row's speed applies only after the first wait, otherwise a row at speed 0 would
            // never get its first call through.
            if (i == 0) {
                engine::Time::SetTimeScale(row.timeScale);
            }
            game::CommonVibrator::OneShot();
        }
        EXPECT_EQ(Vibrations(), row.vibrations) << row.name;
    }
}

// With `_lastTime` at 0 the start of the process counts as a vibration. The limit itself is
// inside: a call exactly 0.1 s later passes.
TEST_F(CommonVibratorTest, AtTheStartOfTheProcessTheFirstTenthOfASecondIsQuiet) {
    GetEngine().SetClock(std::make_unique<engine::FixedFrameClock>(0.05));
    game::CommonVibrator::OneShot();
    Frame();
    game::CommonVibrator::OneShot();
    EXPECT_EQ(Vibrations(), 0);
    Frame();  // 0.1 s: exactly the interval after the start
    game::CommonVibrator::OneShot();
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_EQ(_bridge->calls.front(), "VibrationEffect.createOneShot(long 80, int -1)");
}

TEST_F(CommonVibratorTest, SwitchedOffInTheSettingsNothingVibrates) {
    UseSettings(R"({"audio": {"vibration": false}})");
    Frames(10);
    game::CommonVibrator::OneShot();
    EXPECT_EQ(Vibrations(), 0);
    // 0.4 s have gone by, so the window is open and only the setting holds the call back. A
    // refused call must not move `_lastTime` either.
    EXPECT_EQ(game::CommonVibrator::_lastTime, 0.0);
}

}  // namespace
}  // namespace audio_test
