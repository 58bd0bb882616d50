#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

    // Makes the effect and vibrates with it.
    void CreateVibrationEffect(std::string_view function, std::span<const engine::JavaArg> args);
    engine::JavaObject MakeEffect(std::string_view function, std::span<const engine::JavaArg> args);
    void OldVibrate(std::int64_t milliseconds);
    void OldVibrate(std::vector<std::int64_t> pattern, std::int32_t repeat);
    // The device's API level, asked once when the instance is made (it cannot change while the
    // process lives).
    std::int32_t getSDKInt() const { return _sdkInt; }
    std::int32_t AskSDKInt();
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
    std::int32_t _sdkInt = 0;
    engine::JavaType _effectType;
    // Effects are immutable: the one-shot of the last length and strength is kept and vibrated
    // again, so that a repeated vibration (a bump, a landing) makes no new effect each time.
    std::int64_t _oneShotMilliseconds = -1;
    std::int32_t _oneShotAmplitude = 0;
    engine::JavaArg _oneShotArgs[1];
};

}  // namespace game
