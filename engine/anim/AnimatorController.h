#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The hash animators use for state names and full paths ("Base Layer.Idle"): CRC-32 of the UTF-8
// bytes, as a signed 32-bit value. Stable across runs and builds.
int StringToHash(std::string_view text);

// What a track drives on its target object.
enum class AnimatedProperty : std::uint8_t {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active,
};

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
};

// One animated value: a property of the object at `path` below the animator's object ("" is the
// animator's own object, "Arrow/Head" a grandchild by names).
struct AnimationTrack {
    std::vector<std::string> path;  // names, outermost first
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    bool stepped = false;        // hold each key's value until the next key (always for Active)
    std::vector<Keyframe> keys;  // sorted by time, at least one

    float Evaluate(float time) const;
};

// A clip event: at `normalizedTime` of a pass through the clip, the handlers registered under
// `functionName` on the animator are called with these arguments.
struct AnimationEvent {
    float normalizedTime = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by normalized time (file order on ties)
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;

    // The state whose name hash or full-path hash is `hash`, or -1.
    int FindState(int hash) const;
};

// An animator controller: layers of named states, each with its clip. Loaded from the JSON files
// under Anim/ (see AnimatorControllerParser.h for the format).
struct AnimatorController {
    std::string name;
    std::vector<AnimatorLayer> layers;
};

}  // namespace engine
