/*
 * Drives the device's vibrator through Java calls. The constructor fetches the activity, the
 * vibrator service and the API level, and from level 26 also the effect class and its default
 * strength. Each vibrate request then branches on that stored level: it either builds an effect
 * object and passes it to the service, or hands the raw durations to an older overload. The last
 * one-shot effect is kept between calls, while waveforms are built afresh each time.
 */
#include "game/audio/VibrationAndroid.h"

#include <utility>

namespace game {

using engine::JavaArg;

namespace {
constexpr std::string_view EffectClassName = "android.os.VibrationEffect";
}

VibrationAndroid& VibrationAndroid::Instance() {
    // Built on the first call with the bridge current at that moment; later calls return the same
    // object and do not look at the bridge again.
    static VibrationAndroid instance(engine::JavaBridge::CurrentShared());
    return instance;
}

// The reference is bound through _bridgeOwner, which must stay declared before _bridge so that it
// is initialized first.
VibrationAndroid::VibrationAndroid(std::shared_ptr<engine::JavaBridge> bridge)
    : _bridgeOwner(std::move(bridge)), _bridge(*_bridgeOwner) {
    playerActivityClass = _bridge.FindClass(engine::JavaBridge::PlayerClass);
    currentActivity =
        _bridge.GetStaticObject(playerActivityClass, engine::JavaBridge::CurrentActivityField,
                                engine::JavaBridge::ActivityClass);
    const JavaArg service[] = {JavaArg::String("vibrator")};
    // The return type is Object because that is what getSystemService declares, and JNI finds a
    // method by its declared signature.
    vibrator = _bridge.CallObject(currentActivity, "getSystemService", "java.lang.Object", service);
    // This has to come before the check below: _sdkInt starts at 0, which would pass for an old
    // device.
    _sdkInt = AskSDKInt();
    // VibrationEffect does not exist below level 26, so the lookups that follow are skipped and
    // defaultAmplitude stays 0.
    if (getSDKInt() < EffectApiLevel) {
        return;
    }
    _effectType = engine::JavaType::Object(std::string(EffectClassName));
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
    if (getSDKInt() < EffectApiLevel) {
        OldVibrate(milliseconds);
        return;
    }
    auto* effect = std::get_if<engine::JavaObject>(&_oneShotArgs[0].value);
    // A new effect is made when the slot holds no object or when either value differs. Two calls
    // for 80 ms at the same strength share one effect; a call for 50 ms then replaces it. An empty
    // result from MakeEffect fails this test too, so the next call tries again.
    if (effect == nullptr || !*effect || milliseconds != _oneShotMilliseconds ||
        amplitude != _oneShotAmplitude) {
        const JavaArg args[] = {JavaArg::Long(milliseconds), JavaArg::Int(amplitude)};
        _oneShotArgs[0] = JavaArg::Object(MakeEffect("createOneShot", args));
        _oneShotMilliseconds = milliseconds;
        _oneShotAmplitude = amplitude;
    }
    _bridge.CallVoid(vibrator, "vibrate", _oneShotArgs);
}

void VibrationAndroid::CreateWaveform(std::vector<std::int64_t> timings, std::int32_t repeat) {
    if (getSDKInt() >= EffectApiLevel) {
        const JavaArg args[] = {JavaArg::LongArray(std::move(timings)), JavaArg::Int(repeat)};
        CreateVibrationEffect("createWaveform", args);
    } else {
        OldVibrate(std::move(timings), repeat);
    }
}

void VibrationAndroid::CreateWaveform(std::vector<std::int64_t> timings,
                                      std::vector<std::int32_t> amplitudes, std::int32_t repeat) {
    if (getSDKInt() >= EffectApiLevel) {
        const JavaArg args[] = {JavaArg::LongArray(std::move(timings)),
                                JavaArg::IntArray(std::move(amplitudes)), JavaArg::Int(repeat)};
        CreateVibrationEffect("createWaveform", args);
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

engine::JavaObject VibrationAndroid::MakeEffect(std::string_view function,
                                                std::span<const JavaArg> args) {
    engine::JavaValue v = _bridge.CallStatic(vibrationEffectClass, function, _effectType, args);
    auto* effect = std::get_if<engine::JavaObject>(&v);
    // A result that holds no object becomes an empty handle.
    return effect != nullptr ? std::move(*effect) : engine::JavaObject{};
}

void VibrationAndroid::CreateVibrationEffect(std::string_view function,
                                             std::span<const JavaArg> args) {
    const JavaArg vibrateArgs[] = {JavaArg::Object(MakeEffect(function, args))};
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

std::int32_t VibrationAndroid::AskSDKInt() {
    const engine::JavaClass version = _bridge.FindClass("android.os.Build$VERSION");
    return _bridge.GetStaticInt(version, "SDK_INT");
}  // the handle is released here

}  // namespace game
