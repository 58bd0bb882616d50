/*
 * Runs the JNI bridge against a real Java VM and compares the calls that arrive on the Java side
 * with the expected ones. The VM is created on first use and shared by all tests, so the call log
 * and the API level outlive a single test. SetUp therefore empties the log, and a test sets the
 * level it depends on. DrainCalls reads and clears the log in one step, so each look covers just
 * the calls since the previous one.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridgeJni.h"
#include "support/EngineFixture.h"
#include "support/VibrationCallTable.h"

namespace {

// One JVM per process (the VM allows no second), with the stand-ins of the Android classes on its
// class path; they record the calls they receive in org.slingclimb.test.CallLog.
JavaVM* Vm() {
    // The initializer runs once per process. A failed creation leaves null here for good, which
    // SetUp turns into a failure of each test.
    static JavaVM* vm = [] {
        static std::string classPath = std::string("-Djava.class.path=") + SLINGCLIMB_JNI_CLASSES;
        // The options hold bare pointers, so classPath has to stay alive and unchanged while the
        // VM reads them.
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes creation fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

// GetEnv succeeds only on a thread attached to the VM. The thread that created the VM is attached,
// so call this from that one, and only once Vm() is not null.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

void SetApiLevel(int level) {
    JNIEnv* env = Env();
    jclass version = env->FindClass("android/os/Build$VERSION");
    env->SetStaticIntField(version, env->GetStaticFieldID(version, "SDK_INT", "I"), level);
    env->DeleteLocalRef(version);
}

// The calls the Java side received since the last look.
std::vector<std::string> DrainCalls() {
    JNIEnv* env = Env();
    jclass log = env->FindClass("org/slingclimb/test/CallLog");
    auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(
        log, env->GetStaticMethodID(log, "drain", "()[Ljava/lang/String;")));
    std::vector<std::string> out;
    for (jsize i = 0; i < env->GetArrayLength(calls); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        out.emplace_back(chars);
        env->ReleaseStringUTFChars(s, chars);
        // No Java method returns here to release local references, so each one is dropped by hand;
        // otherwise they would pile up with the number of logged calls.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(calls);
    env->DeleteLocalRef(log);
    return out;
}

class JniJavaBridgeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        ASSERT_NE(Vm(), nullptr) << "the JVM could not be created";
        DrainCalls();
    }
};

TEST_F(JniJavaBridgeTest, TheVibratorMakesTheJavaCallsOfEachApiLevel) {
    const auto bridge = engine::CreateJniJavaBridge(Vm());
    // 25 and 26 are the two sides of the switch between the expected columns.
    for (const int level : {25, 26}) {
        SetApiLevel(level);
        game::VibrationAndroid vibration(bridge);
        // Constructing the object already makes one Java call. Draining it here keeps it out of
        // the first row's comparison.
        EXPECT_EQ(DrainCalls(),
                  (std::vector<std::string>{"Activity.getSystemService(String vibrator)"}));
        for (const auto& row : testing_support::VibrationCallTable()) {
            const int result = row.run(vibration);
            EXPECT_EQ(DrainCalls(), level < 26 ? row.calls25 : row.calls26)
                << row.name << " at " << level;
            EXPECT_EQ(result, level < 26 ? row.result25 : row.result26)
                << row.name << " at " << level;
        }
    }
    EXPECT_TRUE(Logs().empty());
}

// What cannot be called is reported and cleared on the Java side, so later calls still work.
TEST_F(JniJavaBridgeTest, MissingClassesFieldsAndMethodsAreReportedAndTheVmGoesOn) {
    const auto bridge = engine::CreateJniJavaBridge(Vm());
    EXPECT_FALSE(bridge->FindClass("android.os.NoSuchThing"));
    const engine::JavaClass version = bridge->FindClass("android.os.Build$VERSION");
    ASSERT_TRUE(version);
    EXPECT_EQ(bridge->GetStaticInt(version, "NO_SUCH_FIELD"), 0);
    // getSystemService is looked up by its argument types, so an int makes the lookup fail
    // although a method of that name exists.
    const engine::JavaArg wrong[] = {engine::JavaArg::Int(3)};
    const auto activity = bridge->GetStaticObject(
        bridge->FindClass(engine::JavaBridge::PlayerClass),
        engine::JavaBridge::CurrentActivityField, engine::JavaBridge::ActivityClass);
    ASSERT_TRUE(activity);
    EXPECT_FALSE(bridge->CallObject(activity, "getSystemService", "java.lang.Object", wrong));
    // One warning each for the missing class, field and method; fetching the activity in between
    // must add none.
    EXPECT_EQ(Logs().size(), 3u);
    for (const auto& e : Logs()) {
        EXPECT_EQ(e.type, engine::LogType::Warning);
        EXPECT_NE(e.text.find("failed: java.lang.No"), std::string::npos) << e.text;
    }
    // The class handle from before the failures is used again, which shows that no pending Java
    // exception blocks later calls.
    SetApiLevel(31);
    EXPECT_EQ(bridge->GetStaticInt(version, "SDK_INT"), 31);
    // An empty handle is no call at all.
    EXPECT_FALSE(bridge->CallBool(engine::JavaObject{}, "hasVibrator"));
    EXPECT_TRUE(DrainCalls().empty());
}

}  // namespace
