// Animator controller files (Anim/*.json): a controller that parses is one the animator can play
// without further checks.
#include <cmath>
#include <limits>

#include "FuzzInput.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderrEnabled(false);
    std::string error;
    const auto controller = engine::ParseAnimatorController(fuzz::Text(data, size), error);
    // Exactly one of the two must be set. A null controller with no message gives true != true,
    // which aborts, and so does a controller that comes with a message.
    fuzz::Check((controller == nullptr) != error.empty(), "either a controller or an error");
    if (controller == nullptr) {
        return 0;
    }
    fuzz::Check(!controller->layers.empty(), "at least one layer");
    for (const engine::AnimatorLayer& layer : controller->layers) {
        fuzz::Check(!layer.states.empty(), "at least one state");
        // With three states, 0 to 2 pass while -1 and 3 abort, so the index can be used on this
        // layer's list as it is.
        fuzz::Check(
            layer.defaultState >= 0 && layer.defaultState < static_cast<int>(layer.states.size()),
            "the default state exists");
        for (const engine::AnimatorState& state : layer.states) {
            // A NaN length fails here too, since it compares false with 0.
            fuzz::Check(state.length > 0.0f, "clips have a length");
            for (const engine::AnimationTrack& track : state.tracks) {
                fuzz::Check(!track.keys.empty(), "tracks have keys");
                // Starts at 1 to compare each key with the one before it. Equal times pass, and a
                // track with a single key skips the loop.
                for (std::size_t i = 1; i < track.keys.size(); ++i) {
                    fuzz::Check(track.keys[i - 1].time <= track.keys[i].time, "keys are in order");
                }
                // Every time the animator can hand a track, the ends and beyond included.
                for (const float t : {0.0f, state.length * 0.5f, state.length, -1.0f,
                                      std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity()}) {
                    // NaN and infinite times must also give a finite value, so Evaluate itself has
                    // to cope with them.
                    const float value = track.Evaluate(t);
                    fuzz::Check(std::isfinite(value), "tracks evaluate to finite values");
                }
            }
            // Both ends count as inside the clip: 0 and 1 pass, NaN does not.
            for (const engine::AnimationEvent& e : state.events) {
                fuzz::Check(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f,
                            "events lie in the clip");
            }
        }
    }
    return 0;
}
