#include "engine/platform/SdlLibraries.h"

#include <SDL.h>

#include <atomic>

namespace engine {

#if defined(SLINGCLIMB_ANDROID)

std::string SdlLoadError() {
    return {};  // linked with the program
}

bool SdlIsLoaded() {
    return true;
}

void SdlThreadEnds() {
    SDL_TLSCleanup();
}

#else

namespace {

std::atomic<bool> sdlLoaded{false};

}  // namespace

// Never destroyed: a forwarder may still be called while the program's statics are torn down.
SharedLibraries& Sdl() {
    static SharedLibraries* const sdl = [] {
        auto* libraries = new SharedLibraries("SDL2", {"libSDL2-2.0.so.0"});
        // Before SDL starts anything: the engine turns quit signals into its own quit in every
        // kind of run (QuitSignals), and SDL's handlers would take them over.
        if (auto setHint = libraries->FindFunction<decltype(&SDL_SetHint)>("SDL_SetHint")) {
            setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        }
        sdlLoaded = libraries->Error().empty();
        return libraries;
    }();
    return *sdl;
}

SharedLibraries& SdlTtf() {
    static SharedLibraries* const ttf = new SharedLibraries("SDL_ttf", {"libSDL2_ttf-2.0.so.0"});
    return *ttf;
}

SharedLibraries& SdlImage() {
    static SharedLibraries* const image =
        new SharedLibraries("SDL_image", {"libSDL2_image-2.0.so.0"});
    return *image;
}

std::string SdlLoadError() {
    return Sdl().Error();
}

bool SdlIsLoaded() {
    return sdlLoaded;
}

void SdlThreadEnds() {
    if (SdlIsLoaded()) {
        SDL_TLSCleanup();
    }
}

void ReportMissing(SharedLibraries& libraries) {
    if (auto setError = Sdl().FindFunction<decltype(&SDL_SetError)>("SDL_SetError")) {
        setError("%s", libraries.Error().c_str());
    }
}

#endif

}  // namespace engine
