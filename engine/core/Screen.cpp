#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenSize {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

ScreenSize& Size() {
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::Width() {
    return Size().width;
}
int Screen::Height() {
    return Size().height;
}
void Screen::SetSize(int width, int height) {
    Size().width = std::max(1, width);
    Size().height = std::max(1, height);
}

}  // namespace engine
