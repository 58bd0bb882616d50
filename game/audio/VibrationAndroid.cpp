#include "game/audio/VibrationAndroid.h"

#include <utility>

namespace game {

using engine::JavaArg;

namespace {
constexpr std::string_view EffectClassName = "android.os.VibrationEffect";
}

VibrationAndroid& VibrationAndroid::Instance() {
    static VibrationAndroid instance(engine::JavaBridge::CurrentShared());
    return instance;
}

VibrationAndroid::VibrationAndroid(std::shared_ptr<engine::JavaBridge> bridge)
    : _bridgeOwner(std::move(bridge)), _bridge(*_bridgeOwner) {
    playerActivityClass = _bridge.FindClass(engine::JavaBridge::PlayerClass);
    currentActivity =
        _bridge.GetStaticObject(playerActivityClass, engine::JavaBridge::CurrentActivityField,
                                engine::JavaBridge::ActivityClass);
    const JavaArg service[] = {JavaArg::String("vibrator")};
    vibrator = _bridge.CallObject(currentActivity, "getSystemService", "java.lang.Object", service);
    if (getSDKInt() < EffectApiLevel) {
        return;
    }
    vibrationEffectClass = _bridge.FindClass(EffectClassName);
    defaultAmplitude = _bridge.GetStaticInt(vibrationEffectClass, "DEFAULT_AMPLITUDE");
}

void VibrationAndroid::CreateOneShot(std::int64_t milliseconds) {
    if (getSDKInt() >= EffectApiLevel) {
        CreateOneShot(milliseconds, defaultAmplitude);
    } else {
        OldVibrate(milliseconds);
    }
}

void VibrationAndroid::CreateOneShot(std::int64_t milliseconds, std::int32_t amplitude) {
    if (getSDKInt() >= EffectApiLevel) {
        CreateVibrationEffect("createOneShot",
                              {JavaArg::Long(milliseconds), JavaArg::Int(amplitude)});
    } else {
        OldVibrate(milliseconds);
    }
}

void VibrationAndroid::CreateWaveform(std::vector<std::int64_t> timings, std::int32_t repeat) {
    if (getSDKInt() >= EffectApiLevel) {
        CreateVibrationEffect("createWaveform",
                              {JavaArg::LongArray(std::move(timings)), JavaArg::Int(repeat)});
    } else {
        OldVibrate(std::move(timings), repeat);
    }
}

void VibrationAndroid::CreateWaveform(std::vector<std::int64_t> timings,
                                      std::vector<std::int32_t> amplitudes, std::int32_t repeat) {
    if (getSDKInt() >= EffectApiLevel) {
        CreateVibrationEffect("createWaveform",
                              {JavaArg::LongArray(std::move(timings)),
                               JavaArg::IntArray(std::move(amplitudes)), JavaArg::Int(repeat)});
    } else {
        OldVibrate(std::move(timings), repeat);
    }
}

bool VibrationAndroid::HasVibrator() {
    return _bridge.CallBool(vibrator, "hasVibrator");
}

bool VibrationAndroid::HasAmplituideControl() {
    if (getSDKInt() < EffectApiLevel) {
        return false;
    }
    return _bridge.CallBool(vibrator, "hasAmplitudeControl");
}

void VibrationAndroid::Cancel() {
    _bridge.CallVoid(vibrator, "cancel");
}

std::int32_t VibrationAndroid::GetDefaultAmplitude() {
    return getSDKInt() >= EffectApiLevel ? defaultAmplitude : 0;
}

void VibrationAndroid::CreateVibrationEffect(std::string_view function, std::vector<JavaArg> args) {
    engine::JavaObject effect =
        _bridge.CallStaticObject(vibrationEffectClass, function, EffectClassName, args);
    const JavaArg vibrateArgs[] = {JavaArg::Object(std::move(effect))};
    _bridge.CallVoid(vibrator, "vibrate", vibrateArgs);
}

void VibrationAndroid::OldVibrate(std::int64_t milliseconds) {
    const JavaArg args[] = {JavaArg::Long(milliseconds)};
    _bridge.CallVoid(vibrator, "vibrate", args);
}

void VibrationAndroid::OldVibrate(std::vector<std::int64_t> pattern, std::int32_t repeat) {
    const JavaArg args[] = {JavaArg::LongArray(std::move(pattern)), JavaArg::Int(repeat)};
    _bridge.CallVoid(vibrator, "vibrate", args);
}

std::int32_t VibrationAndroid::getSDKInt() {
    const engine::JavaClass version = _bridge.FindClass("android.os.Build$VERSION");
    return _bridge.GetStaticInt(version, "SDK_INT");
}  // the handle is released here

}  // namespace game
