#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

enum class PointerEventType : std::uint8_t { Down, Move, Up };

// One change of the pointer (the mouse, or the one finger on a phone): where it is in screen
// pixels, x from the left and y from the top of the window.
struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    Vector2 position;
};

}  // namespace engine
