#pragma once

struct SDL_Window;

namespace engine {

// Whether the window is on an X server with no window manager running (no EWMH manager has
// claimed the screen). There, nobody carries out a full-screen request, so the window has to
// cover the screen itself. False for other video drivers.
bool IsOnBareXServer(SDL_Window* window);

}  // namespace engine
