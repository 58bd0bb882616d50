#include "engine/core/Screen.h"

#include <algorithm>

#include "engine/core/ProcessState.h"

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

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { Size() = ScreenSize{}; });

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
