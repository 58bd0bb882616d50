/*
 * Keeps the expected Java traffic as data, so one loop can check the operations at both API
 * ranges. A row's run makes the call on the vibrator passed in, and the calls and result columns
 * for its level hold what to compare. Building the table itself calls nothing on a vibrator.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/audio/VibrationAndroid.h"

namespace testing_support {

// Each public operation of the Android vibrator with the Java calls it must make, and what it
// returns (bool as 0 / 1, 0 for none), below API level 26 and from 26 on.
struct VibrationCallRow {
    std::string name;
    // Operations without a result use the comma operator to yield 0, so one signature fits them
    // all.
    std::function<int(game::VibrationAndroid&)> run;
    // Text of the calls with Java types and values; empty means that no Java call may happen.
    std::vector<std::string> calls25;
    int result25;
    std::vector<std::string> calls26;
    int result26;
};

inline std::vector<VibrationCallRow> VibrationCallTable() {
    // Names no values because the argument is an object; the create call listed before it carries
    // them.
    const std::string effect = "Vibrator.vibrate(VibrationEffect)";
    return {
        {"CreateOneShot(ms)",
         [](game::VibrationAndroid& v) { return v.CreateOneShot(80), 0; },
         {"Vibrator.vibrate(long 80)"},
         0,
         {"VibrationEffect.createOneShot(long 80, int -1)", effect},
         0},
        {"CreateOneShot(ms, amplitude)",
         [](game::VibrationAndroid& v) { return v.CreateOneShot(120, 200), 0; },
         {"Vibrator.vibrate(long 120)"},
         0,
         {"VibrationEffect.createOneShot(long 120, int 200)", effect},
         0},
        {"CreateWaveform(timings, repeat)",
         [](game::VibrationAndroid& v) {
             return v.CreateWaveform({0, 50, 100, 50}, -1), 0;
         },
         {"Vibrator.vibrate(long[] [0, 50, 100, 50], int -1)"},
         0,
         {"VibrationEffect.createWaveform(long[] [0, 50, 100, 50], int -1)", effect},
         0},
        {"CreateWaveform(timings, amplitudes, repeat)",
         [](game::VibrationAndroid& v) {
             // Timings and amplitudes pair by index: 10 ms at 0, 20 ms at 255, 30 ms at 128,
             // repeating from index 1. Below 26 the amplitudes are dropped.
             return v.CreateWaveform({10, 20, 30}, {0, 255, 128}, 1), 0;
         },
         {"Vibrator.vibrate(long[] [10, 20, 30], int 1)"},
         0,
         {"VibrationEffect.createWaveform(long[] [10, 20, 30], int[] [0, 255, 128], int 1)",
          effect},
         0},
        {"HasVibrator",
         [](game::VibrationAndroid& v) { return int(v.HasVibrator()); },
         {"Vibrator.hasVibrator()"},
         1,
         {"Vibrator.hasVibrator()"},
         1},
        {"HasAmplituideControl",
         [](game::VibrationAndroid& v) { return int(v.HasAmplituideControl()); },
         {},
         0,
         {"Vibrator.hasAmplitudeControl()"},
         1},
        {"Cancel",
         [](game::VibrationAndroid& v) { return v.Cancel(), 0; },
         {"Vibrator.cancel()"},
         0,
         {"Vibrator.cancel()"},
         0},
        {"GetDefaultAmplitude",
         [](game::VibrationAndroid& v) { return v.GetDefaultAmplitude(); },
         {},
         0,
         {},
         -1},
    };
}

}  // namespace testing_support
