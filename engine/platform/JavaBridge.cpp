/*
 * Turns typed C++ calls into the general Call and CallStatic of whichever bridge is installed, and
 * spells out the type strings a JVM looks methods up by. The shorthands pass a result type down
 * and unpack the variant that comes back, so a failed call ends as false or an empty object. One
 * process-wide slot holds the bridge: SetCurrent() fills it, and CurrentShared() builds the
 * desktop bridge if it is still empty.
 */
#include "engine/platform/JavaBridge.h"

#include <algorithm>

namespace engine {
namespace {

std::shared_ptr<JavaBridge>& CurrentSlot() {
    static std::shared_ptr<JavaBridge> bridge;
    return bridge;
}

// Only class separators change, so a nested class keeps its $: "android.os.Build$VERSION" becomes
// "Landroid/os/Build$VERSION;".
std::string ClassDescriptor(std::string_view className) {
    std::string d = "L" + std::string(className) + ";";
    std::replace(d.begin(), d.end(), '.', '/');
    return d;
}

// Joins several lambdas into one callable, so std::visit picks the overload that fits the
// alternative the variant holds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void JavaBridge::CallVoid(const JavaObject& object, std::string_view method,
                          std::span<const JavaArg> args) {
    Call(object, method, JavaType::Void(), args);
}

bool JavaBridge::CallBool(const JavaObject& object, std::string_view method,
                          std::span<const JavaArg> args) {
    const JavaValue v = Call(object, method, JavaType::Boolean(), args);
    // A failed call holds no bool and reads as false, so callers can't tell it from a Java false.
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

JavaObject JavaBridge::CallObject(const JavaObject& object, std::string_view method,
                                  std::string_view resultClass, std::span<const JavaArg> args) {
    JavaValue v = Call(object, method, JavaType::Object(std::string(resultClass)), args);
    return std::holds_alternative<JavaObject>(v) ? std::get<JavaObject>(std::move(v))
                                                 : JavaObject{};
}

JavaObject JavaBridge::CallStaticObject(const JavaClass& cls, std::string_view method,
                                        std::string_view resultClass,
                                        std::span<const JavaArg> args) {
    JavaValue v = CallStatic(cls, method, JavaType::Object(std::string(resultClass)), args);
    return std::holds_alternative<JavaObject>(v) ? std::get<JavaObject>(std::move(v))
                                                 : JavaObject{};
}

std::shared_ptr<JavaBridge> JavaBridge::CurrentShared() {
    auto& slot = CurrentSlot();
    // A bridge set before the first use means the desktop one is never built; setting a null one
    // brings it back on the next call.
    if (!slot) {
        slot = CreateDesktopJavaBridge();
    }
    return slot;
}

void JavaBridge::SetCurrent(std::shared_ptr<JavaBridge> bridge) {
    CurrentSlot() = std::move(bridge);
}

std::string JavaDescriptor(const JavaArg& arg) {
    return std::visit(Overloaded{
                          [](std::int64_t) -> std::string { return "J"; },
                          [](std::int32_t) -> std::string { return "I"; },
                          [](const std::vector<std::int64_t>&) -> std::string { return "[J"; },
                          [](const std::vector<std::int32_t>&) -> std::string { return "[I"; },
                          [](const std::string&) -> std::string { return "Ljava/lang/String;"; },
                          [](const JavaObject& o) { return ClassDescriptor(o.type); },
                      },
                      arg.value);
}

// Arguments (long, int) with a VibrationEffect result give "(JI)Landroid/os/VibrationEffect;". The
// JVM matches this text exactly, so an Int passed where Java declares a long finds no method.
std::string JavaSignature(std::span<const JavaArg> args, const JavaType& result) {
    std::string s = "(";
    for (const JavaArg& arg : args) {
        s += JavaDescriptor(arg);
    }
    s += ")";
    switch (result.kind) {
        case JavaType::Kind::Void:
            return s + "V";
        case JavaType::Kind::Boolean:
            return s + "Z";
        case JavaType::Kind::Int:
            return s + "I";
        case JavaType::Kind::Long:
            return s + "J";
        case JavaType::Kind::Object:
            return s + ClassDescriptor(result.className);
    }
    return s + "V";
}

}  // namespace engine
