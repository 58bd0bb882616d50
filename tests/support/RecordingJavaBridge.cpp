/*
 * Answers Java calls without a VM and writes them down as text. Each handle carries a class name,
 * which is what lets a later call on it be logged under the right class. Method calls are recorded
 * before they are answered, while class lookups and static field reads leave no trace in the list.
 */
#include "support/RecordingJavaBridge.h"

namespace testing_support {
namespace {

using engine::JavaArg;

// Stands for a Java class as well as for an instance of one; both are known by the name alone.
struct RecordedHandle : engine::JavaHandle {
    explicit RecordedHandle(std::string c) : className(std::move(c)) {}
    std::string className;
};

// An empty handle, or one of another type, gives an empty name instead of failing.
std::string ClassOf(const std::shared_ptr<engine::JavaHandle>& handle) {
    auto* h = dynamic_cast<RecordedHandle*>(handle.get());
    return h != nullptr ? h->className : std::string();
}

// The values 0 and 50 become "[0, 50]", and an empty vector becomes "[]".
template <class T>
std::string Join(const std::vector<T>& values) {
    std::string s = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        s += (i > 0 ? ", " : "") + std::to_string(values[i]);
    }
    return s + "]";
}

// "android.os.Vibrator" becomes "Vibrator". Only dots separate, so a nested class keeps its outer
// name, as in "Build$VERSION".
std::string SimpleName(std::string_view className) {
    const auto dot = className.rfind('.');
    return std::string(dot == std::string_view::npos ? className : className.substr(dot + 1));
}

// The type is written in front of the value, so a long 80 and an int 80 give different texts and a
// call to the wrong overload shows up in a comparison.
std::string FormatArg(const JavaArg& arg) {
    if (auto* v = std::get_if<std::int64_t>(&arg.value)) {
        return "long " + std::to_string(*v);
    }
    if (auto* v = std::get_if<std::int32_t>(&arg.value)) {
        return "int " + std::to_string(*v);
    }
    if (auto* v = std::get_if<std::vector<std::int64_t>>(&arg.value)) {
        return "long[] " + Join(*v);
    }
    if (auto* v = std::get_if<std::vector<std::int32_t>>(&arg.value)) {
        return "int[] " + Join(*v);
    }
    if (auto* v = std::get_if<std::string>(&arg.value)) {
        return "String " + *v;
    }
    // What remains must be an object; std::get throws if the variant holds anything else. An
    // object is logged by its class alone, since it has no value to print.
    const auto& object = std::get<engine::JavaObject>(arg.value);
    return object ? SimpleName(ClassOf(object.handle)) : "null";
}

}  // namespace

std::string FormatJavaCall(std::string_view className, std::string_view method,
                           std::span<const engine::JavaArg> args) {
    std::string s = SimpleName(className) + "." + std::string(method) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        s += (i > 0 ? ", " : "") + FormatArg(args[i]);
    }
    return s + ")";
}

RecordingJavaBridge::RecordingJavaBridge() : RecordingJavaBridge(26) {}

RecordingJavaBridge::RecordingJavaBridge(int apiLevel) {
    staticInts["android.os.Build$VERSION.SDK_INT"] = apiLevel;
    staticInts["android.os.VibrationEffect.DEFAULT_AMPLITUDE"] = -1;
}

// Succeeds for any name, so a misspelled class shows only in the recorded calls or in a static int
// that reads 0.
engine::JavaClass RecordingJavaBridge::FindClass(std::string_view name) {
    return {std::make_shared<RecordedHandle>(std::string(name)), std::string(name)};
}

std::int32_t RecordingJavaBridge::GetStaticInt(const engine::JavaClass& cls,
                                               std::string_view field) {
    // The key is the full class name, a dot and the field, the form the constructor fills in. A
    // field that is not in the map reads as 0.
    auto it = staticInts.find(ClassOf(cls.handle) + "." + std::string(field));
    return it != staticInts.end() ? it->second : 0;
}

engine::JavaObject RecordingJavaBridge::GetStaticObject(const engine::JavaClass& cls,
                                                        std::string_view field,
                                                        std::string_view type) {
    if (ClassOf(cls.handle) != PlayerClass || field != CurrentActivityField) {
        return {};
    }
    // The handle keeps the activity's own class for the log, while the returned object carries the
    // type the caller asked for.
    return {std::make_shared<RecordedHandle>(std::string(ActivityClass)), std::string(type)};
}

engine::JavaValue RecordingJavaBridge::CallStatic(const engine::JavaClass& cls,
                                                  std::string_view method,
                                                  const engine::JavaType& result,
                                                  std::span<const engine::JavaArg> args) {
    calls.push_back(FormatJavaCall(ClassOf(cls.handle), method, args));
    // Only object results get a value; for other kinds the call is recorded and an empty value
    // returned.
    if (result.kind != engine::JavaType::Kind::Object) {
        return {};
    }
    return engine::JavaObject{std::make_shared<RecordedHandle>(result.className), result.className};
}

engine::JavaValue RecordingJavaBridge::Call(const engine::JavaObject& object,
                                            std::string_view method, const engine::JavaType& result,
                                            std::span<const engine::JavaArg> args) {
    const std::string className = ClassOf(object.handle);
    calls.push_back(FormatJavaCall(className, method, args));
    if (method == "getSystemService") {
        // The caller's declared result type may be more general, but the handle says Vibrator, so
        // calls made on this object are logged as "Vibrator.…".
        return engine::JavaObject{std::make_shared<RecordedHandle>("android.os.Vibrator"),
                                  result.className};
    }
    if (method == "hasVibrator") {
        return hasVibrator;
    }
    if (method == "hasAmplitudeControl") {
        return hasAmplitudeControl;
    }
    // Other methods are still recorded above, but give an empty value.
    return {};
}

}  // namespace testing_support
