#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// What a bridge keeps for one Java class or object; dropping the last copy releases it.
class JavaHandle {
public:
    virtual ~JavaHandle() = default;
};

// A Java class by its binary name ("android.os.Build$VERSION"). Empty when it was not found.
struct JavaClass {
    std::shared_ptr<JavaHandle> handle;
    std::string name;
    explicit operator bool() const { return handle != nullptr; }
};

// A Java object with the class it was declared as where it came from (a field's or a method's
// result type); that declared class is what a method taking it as an argument names.
struct JavaObject {
    std::shared_ptr<JavaHandle> handle;
    std::string type;
    explicit operator bool() const { return handle != nullptr; }
};

// One argument of a Java call, with its Java type: long, int, long[], int[], String or an object.
struct JavaArg {
    std::variant<std::int64_t, std::int32_t, std::vector<std::int64_t>, std::vector<std::int32_t>,
                 std::string, JavaObject>
        value;

    static JavaArg Long(std::int64_t v) { return {v}; }
    static JavaArg Int(std::int32_t v) { return {v}; }
    static JavaArg LongArray(std::vector<std::int64_t> v) { return {std::move(v)}; }
    static JavaArg IntArray(std::vector<std::int32_t> v) { return {std::move(v)}; }
    static JavaArg String(std::string v) { return {std::move(v)}; }
    static JavaArg Object(JavaObject v) { return {std::move(v)}; }
};

// The result type of a Java method.
struct JavaType {
    enum class Kind { Void, Boolean, Int, Long, Object };
    Kind kind = Kind::Void;
    std::string className;  // for objects: "android.os.VibrationEffect"

    static JavaType Void() { return {}; }
    static JavaType Boolean() { return {Kind::Boolean, {}}; }
    static JavaType Int() { return {Kind::Int, {}}; }
    static JavaType Long() { return {Kind::Long, {}}; }
    static JavaType Object(std::string className) { return {Kind::Object, std::move(className)}; }
};

// What a Java call gave back: nothing (void, or a call that failed), or a value of its type.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, JavaObject>;

// The engine's bridge to the operating system's Java classes: find a class, read its static
// fields, call its static methods or an object's methods. Method signatures follow from the
// argument types and the result type. A call that cannot be made (an empty handle, a missing
// method, an exception thrown on the Java side) logs what failed and gives an empty result or 0;
// it never throws. Main thread only.
class JavaBridge {
public:
    // The Java class of the Android host whose static field holds the running activity.
    static constexpr std::string_view PlayerClass = "org.slingclimb.engine.GameActivity";
    static constexpr std::string_view CurrentActivityField = "currentActivity";
    static constexpr std::string_view ActivityClass = "android.app.Activity";

    virtual ~JavaBridge() = default;

    virtual JavaClass FindClass(std::string_view name) = 0;
    virtual std::int32_t GetStaticInt(const JavaClass& cls, std::string_view field) = 0;
    virtual JavaObject GetStaticObject(const JavaClass& cls, std::string_view field,
                                       std::string_view type) = 0;
    virtual JavaValue CallStatic(const JavaClass& cls, std::string_view method,
                                 const JavaType& result, std::span<const JavaArg> args) = 0;
    virtual JavaValue Call(const JavaObject& object, std::string_view method,
                           const JavaType& result, std::span<const JavaArg> args) = 0;

    // Typed shorthands over Call and CallStatic.
    void CallVoid(const JavaObject& object, std::string_view method,
                  std::span<const JavaArg> args = {});
    bool CallBool(const JavaObject& object, std::string_view method,
                  std::span<const JavaArg> args = {});
    JavaObject CallObject(const JavaObject& object, std::string_view method,
                          std::string_view resultClass, std::span<const JavaArg> args = {});
    JavaObject CallStaticObject(const JavaClass& cls, std::string_view method,
                                std::string_view resultClass, std::span<const JavaArg> args = {});

    // The process's bridge: the Android one in the Android build, the desktop one otherwise,
    // unless SetCurrent() put another in its place (tests).
    static JavaBridge& Current() { return *CurrentShared(); }
    static std::shared_ptr<JavaBridge> CurrentShared();
    static void SetCurrent(std::shared_ptr<JavaBridge> bridge);
};

// The JVM's type descriptor of an argument ("J", "[I", "Landroid/os/VibrationEffect;") and the
// method signature of a call; shared by the bridges that talk to a real JVM and their checks.
std::string JavaDescriptor(const JavaArg& arg);
std::string JavaSignature(std::span<const JavaArg> args, const JavaType& result);

// The desktop stand-in for the Android classes the game reaches: a device at API level 26 whose
// vibrator is the rumble of the first connected game controller (and silent without one).
std::shared_ptr<JavaBridge> CreateDesktopJavaBridge();

}  // namespace engine
