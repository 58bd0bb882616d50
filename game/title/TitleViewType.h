#pragma once

#include <cstdint>

namespace game {

// The two views of the title scene.
enum class TitleViewType : std::int32_t {
    Start = 0,  // the start view
    Skin = 1,   // the skin view
};

}  // namespace game
