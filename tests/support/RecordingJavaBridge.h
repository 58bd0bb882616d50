#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace testing_support {

// A JavaBridge double that plays an Android device: classes and the activity are found, static
// ints come from `staticInts` ("android.os.Build$VERSION.SDK_INT"), getSystemService gives a
// Vibrator, VibrationEffect's factories give effects, and hasVibrator / hasAmplitudeControl answer
// `hasVibrator` / `hasAmplitudeControl`. Every method call is written to `calls` in the form the
// Java stand-ins of the JVM test write too: "Vibrator.vibrate(long 80)".
class RecordingJavaBridge : public engine::JavaBridge {
public:
    RecordingJavaBridge();
    explicit RecordingJavaBridge(int apiLevel);

    std::map<std::string, std::int32_t> staticInts;
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    std::vector<std::string> calls;

    engine::JavaClass FindClass(std::string_view name) override;
    std::int32_t GetStaticInt(const engine::JavaClass& cls, std::string_view field) override;
    engine::JavaObject GetStaticObject(const engine::JavaClass& cls, std::string_view field,
                                       std::string_view type) override;
    engine::JavaValue CallStatic(const engine::JavaClass& cls, std::string_view method,
                                 const engine::JavaType& result,
                                 std::span<const engine::JavaArg> args) override;
    engine::JavaValue Call(const engine::JavaObject& object, std::string_view method,
                           const engine::JavaType& result,
                           std::span<const engine::JavaArg> args) override;
};

// "Vibrator.vibrate(long[] [0, 50], int -1)": a call as the stand-ins log it.
std::string FormatJavaCall(std::string_view className, std::string_view method,
                           std::span<const engine::JavaArg> args);

}  // namespace testing_support
