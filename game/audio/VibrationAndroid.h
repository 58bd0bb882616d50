#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace game {

// The Android vibrator service through the engine's Java bridge. From API level 26 it speaks the
// effect interface (VibrationEffect, with strengths); below it the legacy vibrate overloads,
// dropping strengths. Durations are milliseconds.
class VibrationAndroid {
public:
    // The one instance, made on first use over the process's bridge.
    static VibrationAndroid& Instance();
    // An instance over a given bridge (tests).
    explicit VibrationAndroid(std::shared_ptr<engine::JavaBridge> bridge);

    void CreateOneShot(std::int64_t milliseconds);
    void CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude);
    void CreateWaveform(std::vector<std::int64_t> timings, std::int32_t repeat);
    void CreateWaveform(std::vector<std::int64_t> timings, std::vector<std::int32_t> amplitudes,
                        std::int32_t repeat);
    bool HasVibrator();
    bool HasAmplituideControl();
    void Cancel();
    std::int32_t GetDefaultAmplitude();

private:
    static constexpr std::int32_t EffectApiLevel = 26;

    void CreateVibrationEffect(std::string_view function, std::vector<engine::JavaArg> args);
    void OldVibrate(std::int64_t milliseconds);
    void OldVibrate(std::vector<std::int64_t> pattern, std::int32_t repeat);
    // Asked afresh on every call.
    std::int32_t getSDKInt();
    static constexpr bool isAndroid() {
#ifdef SLINGCLIMB_ANDROID
        return true;
#else
        return false;
#endif
    }

    std::shared_ptr<engine::JavaBridge> _bridgeOwner;
    engine::JavaBridge& _bridge;
    engine::JavaClass playerActivityClass;
    engine::JavaObject vibrator;
    engine::JavaObject currentActivity;
    engine::JavaClass vibrationEffectClass;
    std::int32_t defaultAmplitude = 0;
};

}  // namespace game
