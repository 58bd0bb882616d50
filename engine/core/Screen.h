#pragma once

namespace engine {

// The size of the game's picture in pixels. The window sets it from the renderer's drawing size
// (the letterboxed area, so high-DPI screens give more pixels); headless runs keep a fixed size,
// and tests set the size they need. Screen positions are pixels from the bottom-left corner, y up.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // values below 1 are taken as 1
    // The headless default (540 x 960, the reference portrait size).
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
};

}  // namespace engine
