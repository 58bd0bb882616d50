/*
 * Describes a flip-book animation as JSON and lets the engine's controller parser turn it into a
 * controller. Each child gets a track that switches its active flag, timed so that one frame
 * follows another. The tracks find the children through FrameChildName, so the scene objects must
 * carry exactly those names.
 */
#include "game/ui/FrameSequence.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/Log.h"

namespace game {

std::string FrameChildName(int index) {
    return "Frame" + std::to_string(index);
}

std::shared_ptr<const engine::AnimatorController> MakeFrameSequenceController(
    std::string_view stateName, int frameCount, float frameSeconds, bool loop) {
    if (frameCount < 1 || !std::isfinite(frameSeconds) || frameSeconds <= 0.0f) {
        engine::Log::Error("frame sequence '" + std::string(stateName) +
                           "': " + std::to_string(frameCount) + " frames of " +
                           std::to_string(frameSeconds) + " s cannot play");
        return nullptr;
    }
    const double length = static_cast<double>(frameCount) * frameSeconds;
    nlohmann::json tracks = nlohmann::json::array();
    for (int i = 0; i < frameCount; ++i) {
        const double on = i * static_cast<double>(frameSeconds);
        nlohmann::json keys = nlohmann::json::array();
        // The first frame is on from time 0, so an off key there would clash with its on key.
        if (i > 0) {
            keys.push_back({0.0, 0});
        }
        keys.push_back({on, 1});
        // With 3 frames of 0.1 s, child 1 is off at 0, on at 0.1 and off at 0.2; child 2 gets no
        // off key and stays on until 0.3.
        if (i + 1 < frameCount) {
            keys.push_back({on + frameSeconds, 0});
        }
        tracks.push_back({{"path", FrameChildName(i)},
                          {"property", "active"},
                          {"interpolation", "constant"},
                          {"keys", keys}});
    }
    const nlohmann::json controller = {{"layers",
                                        {{{"states",
                                           {{{"name", std::string(stateName)},
                                             {"length", length},
                                             {"loop", loop},
                                             {"tracks", tracks}}}}}}}};
    std::string error;
    auto parsed = engine::ParseAnimatorController(controller.dump(), error);
    if (!parsed) {
        // A parser failure is only logged, and the null result goes on to the caller.
        engine::Log::Error("frame sequence '" + std::string(stateName) + "': " + error);
    }
    return parsed;
}

}  // namespace game
