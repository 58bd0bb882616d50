#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace game {

// A controller of one state that shows the children "Frame0" ... "Frame<n-1>" of its object one
// after another, each for `frameSeconds` (a sprite sheet played as a flip book: each child holds
// one frame's picture). The last frame stays on to the end of a pass. nullptr
// (and a logged error) for a frame count below 1 or a frame time that is not a positive number.
std::shared_ptr<const engine::AnimatorController> MakeFrameSequenceController(
    std::string_view stateName, int frameCount, float frameSeconds, bool loop = false);

// The name of the child that shows frame `index`.
std::string FrameChildName(int index);

}  // namespace game
