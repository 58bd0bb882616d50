#include "engine/render/X11Desktop.h"

#include <SDL.h>

// The X11 part of SDL's window-system information (SDL's installed headers leave it out unless
// asked for; it brings Xlib's headers).
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>

#include "engine/platform/SharedLibraries.h"

namespace engine {
namespace {

// Xlib's calls made here, found in the Xlib that SDL's X11 driver loaded to open the display
// (the program is not linked with it, so that a headless start-up does not load it).
struct Xlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
};

const Xlib& Functions() {
    static const Xlib xlib = [] {
        static SharedLibraries* const library = new SharedLibraries("Xlib", {"libX11.so.6"});
        Xlib found;
        found.internAtom = library->FindFunction<decltype(&XInternAtom)>("XInternAtom");
        found.getWindowProperty =
            library->FindFunction<decltype(&XGetWindowProperty)>("XGetWindowProperty");
        found.free = library->FindFunction<decltype(&XFree)>("XFree");
        return found;
    }();
    return xlib;
}

}  // namespace

bool IsOnBareXServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const Xlib& x = Functions();
    if (x.internAtom == nullptr || x.getWindowProperty == nullptr || x.free == nullptr) {
        return false;
    }
    ::Display* display = info.info.x11.display;
    // A running manager keeps the id of a window of its own in this property of the root window.
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return true;  // no client ever named the atom: no manager has run on this server
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                           XA_WINDOW, &type, &format, &count, &after, &data);
    const bool managed = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        x.free(data);
    }
    return !managed;
}

}  // namespace engine
