#pragma once

#include <string>

#include "engine/platform/SharedLibraries.h"

namespace engine {

// On the desktop the engine is not linked with SDL2, SDL_ttf or SDL_image: each is loaded the
// first time one of its functions is called (SdlFunctions.cpp and its neighbours define the
// functions the engine calls, each forwarding to the library's own), so that a headless run,
// which calls none of them, starts without loading them and the hundred-odd libraries they
// link in. A call to SDL that is new to the engine needs its forwarder there (the link fails
// without one). Where a library cannot be loaded, its functions fail as they would on an error
// of their own, and SDL_GetError (TTF_GetError, IMG_GetError) says which library and why.
SharedLibraries& Sdl();
SharedLibraries& SdlTtf();
SharedLibraries& SdlImage();

// Why SDL2 cannot be loaded; empty when it is (or where the engine is linked with it).
std::string SdlLoadError();

// Whether SDL2 has been loaded, without loading it: false in a run that has called none of its
// functions (a headless one), where nothing of SDL can have been started.
bool SdlIsLoaded();

// Frees what SDL keeps for the calling thread (its error message and other thread-local data):
// a thread that SDL did not start and that called SDL calls this as it ends. Does nothing while
// SDL2 is not loaded.
void SdlThreadEnds();

// Sets SDL's error to why `libraries` cannot be loaded and returns `failure`: the result of a
// function of SDL_ttf or SDL_image that is not there.
void ReportMissing(SharedLibraries& libraries);
template <class T>
T Missing(SharedLibraries& libraries, T failure) {
    ReportMissing(libraries);
    return failure;
}

}  // namespace engine
