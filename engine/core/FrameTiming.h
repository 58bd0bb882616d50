#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The phases of a frame, in the order the engine runs them.
enum class FramePhase : std::uint8_t {
    Input,       // the systems' BeginFrame: window events, input, UI pointer events, audio
    Start,       // Start of the components made since the last frame
    Physics,     // the fixed steps: FixedUpdate, the physics step, contacts
    Update,      // Update
    Routines,    // routine resumption
    Animators,   // the systems' Animate: animators and their clip events, video
    LateUpdate,  // LateUpdate
    Render,      // cameras, overlays, present
    EndOfFrame,  // destruction, scene loads and activation
};
inline constexpr std::size_t kFramePhaseCount = 9;

std::string_view FramePhaseName(FramePhase phase);

// How long each phase of the last frames took (a ring of the last kFrames frames), for the debug
// panel. The engine keeps one only while frame timing is on (Engine::SetFrameTimingEnabled).
class FrameTimingRecord {
public:
    static constexpr std::size_t kFrames = 120;
    struct Frame {
        std::uint64_t frame = 0;  // Time::FrameCount() of the frame
        std::array<float, kFramePhaseCount> microseconds{};
        float Of(FramePhase phase) const { return microseconds[static_cast<std::size_t>(phase)]; }
        float Total() const;
    };

    std::size_t Count() const { return _count; }  // frames recorded, at most kFrames
    // The recorded frames from the latest (0) back; `age` < Count().
    const Frame& Recent(std::size_t age) const;
    void Add(const Frame& frame);

private:
    std::array<Frame, kFrames> _frames{};
    std::size_t _next = 0;
    std::size_t _count = 0;
};

}  // namespace engine
