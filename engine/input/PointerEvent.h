#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

enum class PointerEventType : std::uint8_t { Down, Move, Up };

// One change of the pointer (the mouse, or the one finger on a phone): where it is in screen
// pixels from the picture's bottom-left corner, y up, as the cameras and the UI count them (the
// window converts from its own top-left coordinates as events arrive).
struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    Vector2 position;
};

}  // namespace engine
