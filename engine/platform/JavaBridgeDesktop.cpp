/*
 * Plays the part of a few Android classes without a JVM, by tagging handles with the kind of thing
 * they stand for and answering by that tag. The path runs from the player class to its activity,
 * from there through getSystemService to a vibrator, and from vibrate to the rumble of a game
 * controller. Effects are made by static calls on the effect class and carry their pattern in the
 * handle until vibrate reads it. Names it doesn't know give an empty result or 0, without a log
 * line.
 */
#include <SDL.h>

#include <algorithm>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/SdlLibraries.h"

namespace engine {
namespace {

constexpr std::int32_t DesktopApiLevel = 26;
constexpr std::int32_t DefaultAmplitude = -1;  // the device's own strength
constexpr std::uint16_t DefaultRumble = 0xA000;

enum class Emulated { PlayerClass, VersionClass, EffectClass, Activity, Vibrator, Effect };

// One struct serves every kind; the two vectors are filled only for Effect and stay empty for the
// others.
struct DesktopHandle : JavaHandle {
    explicit DesktopHandle(Emulated k) : kind(k) {}
    Emulated kind;
    // A vibration effect: on / off timings in milliseconds (starting with a pause) and the
    // strength of each (-1: the default).
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
};

// Callers pass as otherwise a kind they don't test for, so an empty handle, or one from another
// bridge, falls through to their empty result.
Emulated KindOf(const std::shared_ptr<JavaHandle>& handle, Emulated otherwise) {
    auto* h = dynamic_cast<DesktopHandle*>(handle.get());
    return h != nullptr ? h->kind : otherwise;
}

// Gives nullptr both when the argument is missing and when it has another type, so one null test
// covers the two cases. The pointer refers into the caller's arguments and is valid only as long
// as they are.
template <class T>
const T* ArgAs(std::span<const JavaArg> args, std::size_t i) {
    return i < args.size() ? std::get_if<T>(&args[i].value) : nullptr;
}

// The rumble of the first connected game controller. Nothing is opened in a run without a window
// (tests, headless tools): there the vibrator stays silent and costs nothing (SDL is not even
// loaded for it).
class ControllerRumble {
public:
    ~ControllerRumble() {
        // A controller is only ever set after SDL was found loaded, so the null test first keeps
        // this from calling into an SDL that was never loaded.
        if (_controller != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
            SDL_GameControllerClose(_controller);
        }
    }

    bool Available() { return Controller() != nullptr; }

    void Rumble(std::uint16_t strength, std::uint32_t milliseconds) {
        if (SDL_GameController* c = Controller()) {
            SDL_GameControllerRumble(c, strength, strength, milliseconds);
        }
    }

private:
    // Finds the controller anew on each use, so one plugged in or pulled out during the run is
    // noticed at the next call. An open one that is still attached is reused.
    SDL_GameController* Controller() {
        // The order matters: SDL_WasInit is itself an SDL function, so it may be called only once
        // the library is known to be loaded.
        if (!SdlIsLoaded() || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return nullptr;
        }
        // The subsystem is started on first need; SDL_InitSubSystem returns 0 on success.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            return nullptr;
        }
        if (_controller != nullptr && SDL_GameControllerGetAttached(_controller) == SDL_TRUE) {
            return _controller;
        }
        // The old controller is gone: it is closed and the pointer cleared, so that a search that
        // finds nothing returns nullptr instead of a closed controller.
        if (_controller != nullptr) {
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i) == SDL_TRUE) {
                // Opening can fail for one device; the search then goes on to the next.
                _controller = SDL_GameControllerOpen(i);
                if (_controller != nullptr) {
                    break;
                }
            }
        }
        return _controller;
    }

    SDL_GameController* _controller = nullptr;
};

// Maps Android's 0 to 255 onto SDL's 16-bit range. The factor 257 makes the ends meet exactly: 255
// * 257 = 65535, and 128 gives 32896. A negative amplitude means the default strength, and values
// above 255 are held at 255 so the cast can't wrap.
std::uint16_t RumbleStrength(std::int32_t amplitude) {
    if (amplitude < 0) {
        return DefaultRumble;
    }
    return static_cast<std::uint16_t>(std::clamp(amplitude, 0, 255) * 257);
}

class DesktopJavaBridge : public JavaBridge {
public:
    JavaClass FindClass(std::string_view name) override {
        if (name == PlayerClass) {
            return Make(Emulated::PlayerClass, name);
        }
        if (name == "android.os.Build$VERSION") {
            return Make(Emulated::VersionClass, name);
        }
        if (name == "android.os.VibrationEffect") {
            return Make(Emulated::EffectClass, name);
        }
        return {};
    }

    std::int32_t GetStaticInt(const JavaClass& cls, std::string_view field) override {
        const Emulated kind = KindOf(cls.handle, Emulated::Activity);
        if (kind == Emulated::VersionClass && field == "SDK_INT") {
            return DesktopApiLevel;
        }
        if (kind == Emulated::EffectClass && field == "DEFAULT_AMPLITUDE") {
            return DefaultAmplitude;
        }
        return 0;
    }

    JavaObject GetStaticObject(const JavaClass& cls, std::string_view field,
                               std::string_view type) override {
        if (KindOf(cls.handle, Emulated::Activity) == Emulated::PlayerClass &&
            field == CurrentActivityField) {
            return {std::make_shared<DesktopHandle>(Emulated::Activity), std::string(type)};
        }
        return {};
    }

    JavaValue CallStatic(const JavaClass& cls, std::string_view method, const JavaType& result,
                         std::span<const JavaArg> args) override {
        if (KindOf(cls.handle, Emulated::Activity) != Emulated::EffectClass) {
            return {};
        }
        auto effect = std::make_shared<DesktopHandle>(Emulated::Effect);
        // An argument holds one type at a time, so at most one of these two pointers is set;
        // together with the method name it selects the overload.
        const auto* ms = ArgAs<std::int64_t>(args, 0);
        const auto* timings = ArgAs<std::vector<std::int64_t>>(args, 0);
        if (method == "createOneShot" && ms != nullptr) {
            // A one-shot is stored as a pattern with an empty pause in front: 50 ms at strength
            // 200 becomes timings {0, 50} and amplitudes {0, 200}. Vibrate() then needs no
            // separate case for it.
            effect->timings = {0, *ms};
            const auto* amplitude = ArgAs<std::int32_t>(args, 1);
            effect->amplitudes = {0, amplitude != nullptr ? *amplitude : DefaultAmplitude};
        } else if (method == "createWaveform" && timings != nullptr) {
            effect->timings = *timings;
            // With a pattern and a repeat index the second argument is an int, not an array; the
            // amplitudes then stay empty and the timings alternate.
            if (const auto* amplitudes = ArgAs<std::vector<std::int32_t>>(args, 1)) {
                effect->amplitudes = *amplitudes;
            }
        } else {
            return {};
        }
        return JavaObject{std::move(effect), result.className};
    }

    JavaValue Call(const JavaObject& object, std::string_view method, const JavaType&,
                   std::span<const JavaArg> args) override {
        const Emulated kind = KindOf(object.handle, Emulated::Effect);
        // The service name isn't looked at: whatever is asked for, the activity hands out a
        // vibrator.
        if (kind == Emulated::Activity && method == "getSystemService") {
            return JavaObject{std::make_shared<DesktopHandle>(Emulated::Vibrator),
                              "java.lang.Object"};
        }
        if (kind != Emulated::Vibrator) {
            return {};
        }
        if (method == "hasVibrator" || method == "hasAmplitudeControl") {
            // Asking can itself open the controller, since Available() runs the same search as a
            // vibration does.
            return _rumble.Available();
        }
        if (method == "cancel") {
            // Strength 0 for 0 ms replaces the rumble that is playing, which stops it.
            _rumble.Rumble(0, 0);
        } else if (method == "vibrate") {
            Vibrate(args);
        }
        return {};
    }

private:
    JavaClass Make(Emulated kind, std::string_view name) {
        return {std::make_shared<DesktopHandle>(kind), std::string(name)};
    }

    // A controller rumbles for one stretch: a pattern becomes its total "on" time at its first
    // "on" strength, played once.
    // Reads the arguments in place: a vibration copies nothing.
    void Vibrate(std::span<const JavaArg> args) {
        // A plain duration uses the same pause / on layout as a pattern. The array is declared out
        // here because timings may point into it until the loop ends.
        std::int64_t single[2] = {0, 0};
        std::span<const std::int64_t> timings;
        std::span<const std::int32_t> amplitudes;
        if (const auto* ms = ArgAs<std::int64_t>(args, 0)) {
            single[1] = *ms;
            timings = single;
        } else if (const auto* pattern = ArgAs<std::vector<std::int64_t>>(args, 0)) {
            timings = *pattern;
        } else if (const auto* effect = ArgAs<JavaObject>(args, 0)) {
            if (auto* h = dynamic_cast<DesktopHandle*>(effect->handle.get())) {
                // These spans look into the effect's own vectors; the caller's argument keeps the
                // handle alive for the length of the call.
                timings = h->timings;
                amplitudes = h->amplitudes;
            }
        }
        // Without strengths the timings alternate pause / on; with them, a strength of 0 is off.
        std::int64_t on = 0;
        std::int32_t amplitude = DefaultAmplitude;
        bool first = true;
        for (std::size_t i = 0; i < timings.size(); ++i) {
            const bool isOn =
                amplitudes.empty() ? i % 2 == 1 : i < amplitudes.size() && amplitudes[i] != 0;
            if (!isOn) {
                continue;
            }
            // A negative duration adds nothing, so it can't shorten the rest.
            on += std::max<std::int64_t>(0, timings[i]);
            if (first && !amplitudes.empty()) {
                amplitude = amplitudes[i];
            }
            first = false;
        }
        if (on > 0) {
            // The total is capped at 10 seconds, which also keeps it within the 32 bits SDL takes.
            _rumble.Rumble(RumbleStrength(amplitude),
                           static_cast<std::uint32_t>(std::min<std::int64_t>(on, 10000)));
        }
    }

    ControllerRumble _rumble;
};

}  // namespace

std::shared_ptr<JavaBridge> CreateDesktopJavaBridge() {
    return std::make_shared<DesktopJavaBridge>();
}

}  // namespace engine
