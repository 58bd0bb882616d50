/*
 * Carries bridge calls over JNI to a real Java VM. A call gets the thread's JNIEnv, unwraps the
 * handle, looks the member up by name and signature, converts the arguments and invokes it; the
 * outcome goes through Failed() before it is used. Objects that come back are turned into global
 * references owned by a JniHandle, so they outlast the call, while the locals made on the way are
 * deleted at once. On Android, JNI_OnLoad installs this bridge as the current one.
 */
#include "engine/platform/JavaBridgeJni.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// JNI's FindClass and its descriptors separate packages with slashes, where the bridge's callers
// write dots.
std::string SlashName(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '.', '/');
    return s;
}

// A global reference, deleted with the handle.
struct JniHandle : JavaHandle {
    JniHandle(JavaVM* v, jobject r) : vm(v), ref(r) {}
    ~JniHandle() override {
        // A JNIEnv belongs to one thread, so the handle keeps the VM and asks for the env of the
        // thread that drops it.
        JNIEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
            env->DeleteGlobalRef(ref);
        }
    }
    JavaVM* vm;
    jobject ref;
};

// An empty handle, or one from another bridge, gives nullptr. The bridge's methods take that as a
// call that can't be made; as an argument it is passed on as a Java null.
jobject RefOf(const std::shared_ptr<JavaHandle>& handle) {
    auto* h = dynamic_cast<JniHandle*>(handle.get());
    return h != nullptr ? h->ref : nullptr;
}

// The arguments as JNI values; the arrays and strings made for them are local references that
// live until the call has returned.
class JniArgs {
public:
    JniArgs(JNIEnv* env, std::span<const JavaArg> args) : _env(env) {
        // The values are pushed in argument order, the same order in which JavaSignature() writes
        // the descriptors; the VM pairs the two by position alone.
        for (const JavaArg& arg : args) {
            jvalue v{};
            if (auto* l = std::get_if<std::int64_t>(&arg.value)) {
                v.j = static_cast<jlong>(*l);
            } else if (auto* i = std::get_if<std::int32_t>(&arg.value)) {
                v.i = static_cast<jint>(*i);
            } else if (auto* ls = std::get_if<std::vector<std::int64_t>>(&arg.value)) {
                // jlong and std::int64_t may be different types of the same size, so the elements
                // are copied instead of the pointer being cast.
                const std::vector<jlong> copy(ls->begin(), ls->end());
                jlongArray a = env->NewLongArray(static_cast<jsize>(copy.size()));
                if (a != nullptr) {
                    env->SetLongArrayRegion(a, 0, static_cast<jsize>(copy.size()), copy.data());
                }
                v.l = Keep(a);
            } else if (auto* is = std::get_if<std::vector<std::int32_t>>(&arg.value)) {
                const std::vector<jint> copy(is->begin(), is->end());
                jintArray a = env->NewIntArray(static_cast<jsize>(copy.size()));
                if (a != nullptr) {
                    env->SetIntArrayRegion(a, 0, static_cast<jsize>(copy.size()), copy.data());
                }
                v.l = Keep(a);
            } else if (auto* s = std::get_if<std::string>(&arg.value)) {
                v.l = Keep(env->NewStringUTF(s->c_str()));
            } else {
                // Not passed through Keep(): this is the handle's global reference, which the
                // handle deletes, and DeleteLocalRef must not be used on it.
                v.l = RefOf(std::get<JavaObject>(arg.value).handle);
            }
            _values.push_back(v);
        }
    }
    ~JniArgs() {
        for (jobject local : _locals) {
            _env->DeleteLocalRef(local);
        }
    }
    // A copy would delete the same local references a second time.
    JniArgs(const JniArgs&) = delete;
    JniArgs& operator=(const JniArgs&) = delete;

    const jvalue* Values() const { return _values.data(); }

private:
    // Notes a local reference for the destructor and hands it back; a null one is passed through
    // without being noted.
    jobject Keep(jobject local) {
        if (local != nullptr) {
            _locals.push_back(local);
        }
        return local;
    }
    JNIEnv* _env;
    std::vector<jvalue> _values;
    std::vector<jobject> _locals;
};

class JniJavaBridge : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm) : _vm(vm) {}

    JavaClass FindClass(std::string_view name) override {
        JNIEnv* env = Env();
        if (env == nullptr) {
            return {};
        }
        jclass local = env->FindClass(SlashName(name).c_str());
        // Failed() has to come first: a class that isn't found leaves an exception pending as well
        // as a null result, and the exception must be cleared before the next JNI call. The same
        // order holds for the field and method lookups below.
        if (Failed(env, "FindClass " + std::string(name)) || local == nullptr) {
            return {};
        }
        return {Global(env, local), std::string(name)};
    }

    std::int32_t GetStaticInt(const JavaClass& cls, std::string_view field) override {
        JNIEnv* env = Env();
        auto c = static_cast<jclass>(RefOf(cls.handle));
        if (env == nullptr || c == nullptr) {
            return 0;
        }
        // "I" is the descriptor of int; a static field of another type under this name isn't
        // found.
        jfieldID id = env->GetStaticFieldID(c, std::string(field).c_str(), "I");
        if (Failed(env, cls.name + "." + std::string(field)) || id == nullptr) {
            return 0;
        }
        return env->GetStaticIntField(c, id);
    }

    JavaObject GetStaticObject(const JavaClass& cls, std::string_view field,
                               std::string_view type) override {
        JNIEnv* env = Env();
        auto c = static_cast<jclass>(RefOf(cls.handle));
        if (env == nullptr || c == nullptr) {
            return {};
        }
        // The lookup goes by the field's declared type, so type must name exactly that class and
        // not a subclass of it.
        const std::string descriptor = "L" + SlashName(type) + ";";
        jfieldID id = env->GetStaticFieldID(c, std::string(field).c_str(), descriptor.c_str());
        if (Failed(env, cls.name + "." + std::string(field)) || id == nullptr) {
            return {};
        }
        // If the field holds null, the object still gets its type but no handle, and so tests as
        // false.
        return {Global(env, env->GetStaticObjectField(c, id)), std::string(type)};
    }

    JavaValue CallStatic(const JavaClass& cls, std::string_view method, const JavaType& result,
                         std::span<const JavaArg> args) override {
        JNIEnv* env = Env();
        auto c = static_cast<jclass>(RefOf(cls.handle));
        if (env == nullptr || c == nullptr) {
            return {};
        }
        const std::string what = cls.name + "." + std::string(method);
        // Built from the same result that Invoke() switches on, so the JNI call made there fits
        // the method found here.
        const std::string signature = JavaSignature(args, result);
        jmethodID id = env->GetStaticMethodID(c, std::string(method).c_str(), signature.c_str());
        if (Failed(env, what + signature) || id == nullptr) {
            return {};
        }
        return Invoke(env, c, nullptr, id, result, what, args);
    }

    JavaValue Call(const JavaObject& object, std::string_view method, const JavaType& result,
                   std::span<const JavaArg> args) override {
        JNIEnv* env = Env();
        jobject o = RefOf(object.handle);
        if (env == nullptr || o == nullptr) {
            return {};
        }
        const std::string what = object.type + "." + std::string(method);
        const std::string signature = JavaSignature(args, result);
        // The lookup starts from the object's actual class, not from its declared type. An object
        // typed java.lang.Object, such as a system service, can therefore be called by its own
        // methods without a cast.
        jclass c = env->GetObjectClass(o);
        jmethodID id = env->GetMethodID(c, std::string(method).c_str(), signature.c_str());
        // Deleted before the check so that both paths release it; DeleteLocalRef is among the few
        // JNI functions allowed while an exception is pending.
        env->DeleteLocalRef(c);
        if (Failed(env, what + signature) || id == nullptr) {
            return {};
        }
        return Invoke(env, nullptr, o, id, result, what, args);
    }

private:
    // Calls the method on the object, or the static method of the class when there is no object.
    JavaValue Invoke(JNIEnv* env, jclass c, jobject o, jmethodID id, const JavaType& result,
                     const std::string& what, std::span<const JavaArg> args) {
        // Lives until the function returns, so the arrays and strings stay valid during the call
        // and are released on both the failing and the normal path.
        const JniArgs a(env, args);
        const jvalue* v = a.Values();
        // Stays empty for a void method and for an object method that returns null.
        JavaValue out;
        jobject returned = nullptr;
        switch (result.kind) {
            case JavaType::Kind::Void:
                // The A variants take the arguments as a jvalue array, which suits a list whose
                // length and types are known only at run time.
                o != nullptr ? env->CallVoidMethodA(o, id, v)
                             : env->CallStaticVoidMethodA(c, id, v);
                break;
            case JavaType::Kind::Boolean:
                out = (o != nullptr ? env->CallBooleanMethodA(o, id, v)
                                    : env->CallStaticBooleanMethodA(c, id, v)) == JNI_TRUE;
                break;
            case JavaType::Kind::Int:
                out = static_cast<std::int32_t>(o != nullptr ? env->CallIntMethodA(o, id, v)
                                                             : env->CallStaticIntMethodA(c, id, v));
                break;
            case JavaType::Kind::Long:
                out =
                    static_cast<std::int64_t>(o != nullptr ? env->CallLongMethodA(o, id, v)
                                                           : env->CallStaticLongMethodA(c, id, v));
                break;
            case JavaType::Kind::Object:
                returned = o != nullptr ? env->CallObjectMethodA(o, id, v)
                                        : env->CallStaticObjectMethodA(c, id, v);
                break;
        }
        // After a Java exception the returned value means nothing, so whatever is in out is
        // dropped and an empty result given.
        if (Failed(env, what)) {
            if (returned != nullptr) {
                env->DeleteLocalRef(returned);
            }
            return {};
        }
        if (returned != nullptr) {
            // The object takes the declared result class as its type; that is the name
            // JavaDescriptor() writes when it is later passed as an argument.
            out = JavaObject{Global(env, returned), result.className};
        }
        return out;
    }

    // Gives the calling thread's env, attaching the thread first if the VM doesn't know it yet. It
    // is fetched for each call and not stored, since an env is valid only on its own thread. A
    // nullptr makes the callers return empty.
    JNIEnv* Env() {
        JNIEnv* env = nullptr;
        const jint rc = _vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        if (rc == JNI_EDETACHED &&
            _vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            return env;
        }
        return rc == JNI_OK ? env : nullptr;
    }

    // A global reference in place of a local one (nullptr stays empty).
    std::shared_ptr<JavaHandle> Global(JNIEnv* env, jobject local) {
        if (local == nullptr) {
            return nullptr;
        }
        // The global reference is made before the local one goes, so the object stays reachable
        // throughout. Locals are otherwise freed only on return to Java, which a natively attached
        // thread may not do for a long time, so they would pile up.
        jobject global = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        return std::make_shared<JniHandle>(_vm, global);
    }

    // A Java exception is described in the log and cleared, so that the VM can go on.
    static bool Failed(JNIEnv* env, const std::string& what) {
        if (env->ExceptionCheck() != JNI_TRUE) {
            return false;
        }
        // The exception is fetched before it is cleared, because clearing loses it, and cleared
        // before the lookups below, because those aren't allowed while one is pending.
        jthrowable thrown = env->ExceptionOccurred();
        env->ExceptionClear();
        std::string description = "an exception";
        // toString is looked up on Object but dispatched to the thrown class, so the log shows
        // that class's own text.
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString = objectClass != nullptr
                                 ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;")
                                 : nullptr;
        if (toString != nullptr) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (text != nullptr && env->ExceptionCheck() != JNI_TRUE) {
                const char* chars = env->GetStringUTFChars(text, nullptr);
                if (chars != nullptr) {
                    description = chars;
                    env->ReleaseStringUTFChars(text, chars);
                }
            }
            // toString can throw too; that second exception is dropped and the log keeps the
            // general wording.
            env->ExceptionClear();
            if (text != nullptr) {
                env->DeleteLocalRef(text);
            }
        }
        if (objectClass != nullptr) {
            env->DeleteLocalRef(objectClass);
        }
        env->DeleteLocalRef(thrown);
        Log::Warning("Java call " + what + " failed: " + description);
        return true;
    }

    JavaVM* _vm;
};

}  // namespace

// The bridge and its handles keep the bare VM pointer, so the VM must outlive them.
std::shared_ptr<JavaBridge> CreateJniJavaBridge(JavaVM* vm) {
    return std::make_shared<JniJavaBridge>(vm);
}

}  // namespace engine

#ifdef SLINGCLIMB_ANDROID
// The Android host loads the game's library from its activity's thread: from then on the engine's
// Java calls go to that VM.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // With the slot filled at load time, CurrentShared() has no reason to build the desktop
    // bridge.
    engine::JavaBridge::SetCurrent(engine::CreateJniJavaBridge(vm));
    // Tells the VM which JNI version the library needs, the same one that GetEnv is asked for
    // above.
    return JNI_VERSION_1_6;
}
#endif
