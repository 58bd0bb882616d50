// The functions of SDL2 the engine calls, each forwarding to SDL2's own, which is loaded by the
// first of them (SdlLibraries.h). Without SDL2 they fail: nullptr, -1, SDL_FALSE or 0, and
// SDL_GetError says why SDL2 cannot be loaded.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#include "engine/platform/SdlLibraries.h"

using engine::Sdl;

extern "C" {

// Each body has the same shape: SLINGCLIMB_FIND_REAL yields a local `real`, the loaded library's
// function of that name, and a null `real` leads to the fallback. Name, C linkage and signature
// must match SDL.h exactly, since callers are compiled against that header and linked to these
// definitions. A new forwarder's fallback must be a value its callers already take for failure.
SDL_RWops* SDL_AllocRW(void) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_AllocRW);
    return real ? real() : nullptr;
}
// SDL returns 1 when a conversion is needed and 0 when the formats already agree, so only the
// negative fallback reads as an error.
int SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat srcFormat, Uint8 srcChannels, int srcRate,
                      SDL_AudioFormat dstFormat, Uint8 dstChannels, int dstRate) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_BuildAudioCVT);
    return real ? real(cvt, srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate) : -1;
}
// Capturing can fail even with SDL loaded, since not every video driver supports it, so -1 is an
// ordinary answer for callers.
int SDL_CaptureMouse(SDL_bool enabled) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CaptureMouse);
    return real ? real(enabled) : -1;
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CloseAudioDevice);
    if (real)
        real(dev);
}
// Converts in place in cvt->buf, which the caller allocates with len * len_mult bytes after
// SDL_BuildAudioCVT has filled in the multiplier.
int SDL_ConvertAudio(SDL_AudioCVT* cvt) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_ConvertAudio);
    return real ? real(cvt) : -1;
}
// Returns a new surface and leaves `src` alone, so the caller then has two surfaces to free.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 pixelFormat, Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_ConvertSurfaceFormat);
    return real ? real(src, pixelFormat, flags) : nullptr;
}
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth,
                                            Uint32 format) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CreateRGBSurfaceWithFormat);
    return real ? real(flags, width, height, depth, format) : nullptr;
}
// The surface borrows `pixels` instead of copying them: the caller keeps that memory alive until
// the surface is freed, and frees it itself afterwards.
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth,
                                                int pitch, Uint32 format) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CreateRGBSurfaceWithFormatFrom);
    return real ? real(pixels, width, height, depth, pitch, format) : nullptr;
}
// An index of -1 lets SDL take the first render driver that supports `flags`.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CreateRenderer);
    return real ? real(window, index, flags) : nullptr;
}
// Drawing goes straight into the pixels of `surface`, so the surface must outlive the renderer.
SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CreateSoftwareRenderer);
    return real ? real(surface) : nullptr;
}
// The texture belongs to this renderer: it cannot be drawn with another one and dies with it.
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CreateTexture);
    return real ? real(renderer, format, access, w, h) : nullptr;
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_CreateWindow);
    return real ? real(title, x, y, w, h, flags) : nullptr;
}
// SDL frees the renderer's remaining textures along with it, so textures are destroyed before this
// call or not at all.
void SDL_DestroyRenderer(SDL_Renderer* renderer) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_DestroyRenderer);
    if (real)
        real(renderer);
}
void SDL_DestroyTexture(SDL_Texture* texture) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_DestroyTexture);
    if (real)
        real(texture);
}
void SDL_DestroyWindow(SDL_Window* window) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_DestroyWindow);
    if (real)
        real(window);
}
// A null `rect` fills the whole surface. `color` is a pixel value already in the surface's own
// format, not a fixed RGBA order.
int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_FillRect);
    return real ? real(dst, rect, color) : -1;
}
// Releases only the structure from SDL_AllocRW. It does not call the stream's close, so whatever
// the stream wraps is released separately.
void SDL_FreeRW(SDL_RWops* area) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_FreeRW);
    if (real)
        real(area);
}
void SDL_FreeSurface(SDL_Surface* surface) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_FreeSurface);
    if (real)
        real(surface);
}
// For the buffer that SDL_LoadWAV_RW hands out, which comes from SDL's allocator and so has to go
// back to it.
void SDL_FreeWAV(Uint8* audioBuf) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_FreeWAV);
    if (real)
        real(audioBuf);
}
void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GameControllerClose);
    if (real)
        real(gamecontroller);
}
// SDL_FALSE without SDL2 means the same to a caller as a controller that was unplugged.
SDL_bool SDL_GameControllerGetAttached(SDL_GameController* gamecontroller) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GameControllerGetAttached);
    return real ? real(gamecontroller) : SDL_FALSE;
}
// Takes a device index from 0 to SDL_NumJoysticks() - 1, not the instance id that later events
// carry. Each successful open is matched by one SDL_GameControllerClose.
SDL_GameController* SDL_GameControllerOpen(int joystickIndex) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GameControllerOpen);
    return real ? real(joystickIndex) : nullptr;
}
// Strengths run from 0 to 65535, and a new call replaces the effect still playing, so zero
// strengths stop it. -1 also comes back for a controller that cannot rumble.
int SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 lowFrequencyRumble,
                             Uint16 highFrequencyRumble, Uint32 durationMs) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GameControllerRumble);
    return real ? real(gamecontroller, lowFrequencyRumble, highFrequencyRumble, durationMs) : -1;
}
// Null is also SDL's own answer while no video driver is initialised, so callers have to handle it
// before using the name as text.
const char* SDL_GetCurrentVideoDriver(void) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetCurrentVideoDriver);
    return real ? real() : nullptr;
}
// On the -1 fallback `rect` is not written, so a caller must test the result before reading it.
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetDisplayBounds);
    return real ? real(displayIndex, rect) : -1;
}
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetDisplayUsableBounds);
    return real ? real(displayIndex, rect) : -1;
}
// The one forwarder whose fallback carries information: the loader's own message stands in for
// SDL's, which has nowhere to be stored while SDL2 is absent. The pointer is never null, so
// callers can append it to a message unchecked.
const char* SDL_GetError(void) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetError);
    return real ? real() : Sdl().Error().c_str();
}
int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetRendererInfo);
    return real ? real(renderer, info) : -1;
}
int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetRendererOutputSize);
    return real ? real(renderer, w, h) : -1;
}
// Display indices start at 0, so 0 could not serve as the failure value here.
int SDL_GetWindowDisplayIndex(SDL_Window* window) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetWindowDisplayIndex);
    return real ? real(window) : -1;
}
// 0 reads as a window with no flags set: not fullscreen, not minimised, not focused.
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetWindowFlags);
    return real ? real(window) : 0;
}
// There is no result to test, and without SDL2 `x` and `y` keep what they held before, so callers
// give them a value first.
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetWindowPosition);
    if (real)
        real(window, x, y);
}
// As with the position, `w` and `h` stay untouched without SDL2.
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetWindowSize);
    if (real)
        real(window, w, h);
}
// The caller sets info->version with SDL_VERSION before the call. SDL checks it to learn which
// layout of the structure to fill.
SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_GetWindowWMInfo);
    return real ? real(window, info) : SDL_FALSE;
}
// SDL counts the calls per subsystem, so each success is paired with one SDL_QuitSubSystem with
// the same flags.
int SDL_InitSubSystem(Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_InitSubSystem);
    return real ? real(flags) : -1;
}
SDL_bool SDL_IsGameController(int joystickIndex) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_IsGameController);
    return real ? real(joystickIndex) : SDL_FALSE;
}
// On success SDL returns `format` itself and sets `audioBuf`, which the caller releases with
// SDL_FreeWAV. A nonzero `freesrc` makes SDL close `src`.
SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* format, Uint8** audioBuf,
                              Uint32* audioLen) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_LoadWAV_RW);
    return real ? real(src, freesrc, format, audioBuf, audioLen) : nullptr;
}
// While the lock is held the device's callback does not run, so data shared with the callback can
// be changed. Keep the span up to SDL_UnlockAudioDevice short, or the sound breaks up.
void SDL_LockAudioDevice(SDL_AudioDeviceID dev) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_LockAudioDevice);
    if (real)
        real(dev);
}
// Needed before touching the pixels of a surface for which SDL_MUSTLOCK is true. Only a successful
// lock is followed by SDL_UnlockSurface.
int SDL_LockSurface(SDL_Surface* surface) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_LockSurface);
    return real ? real(surface) : -1;
}
// 0 rather than -1: a loop over the device indices simply runs no times.
int SDL_NumJoysticks(void) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_NumJoysticks);
    return real ? real() : 0;
}
// Failure is 0 here, not -1, because the id is unsigned. A device that opens starts paused, and
// its callback is first called after SDL_PauseAudioDevice(dev, 0).
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowedChanges) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_OpenAudioDevice);
    return real ? real(device, iscapture, desired, obtained, allowedChanges) : 0;
}
int SDL_OpenURL(const char* url) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_OpenURL);
    return real ? real(url) : -1;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pauseOn) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_PauseAudioDevice);
    if (real)
        real(dev, pauseOn);
}
// 0 means that the queue is empty, so a loop that drains events ends at once when SDL2 is absent.
int SDL_PollEvent(SDL_Event* event) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_PollEvent);
    return real ? real(event) : 0;
}
// The lookup itself loads SDL2 if nothing has done so yet. Code that only wants to clean up can
// ask SdlIsLoaded first and spare a headless run the load.
void SDL_Quit(void) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_Quit);
    if (real)
        real();
}
void SDL_QuitSubSystem(Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_QuitSubSystem);
    if (real)
        real(flags);
}
// The stream reads from `mem` without copying it, so the memory must outlive the stream.
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RWFromConstMem);
    return real ? real(mem, size) : nullptr;
}
void SDL_RaiseWindow(SDL_Window* window) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RaiseWindow);
    if (real)
        real(window);
}
int SDL_RenderClear(SDL_Renderer* renderer) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderClear);
    return real ? real(renderer) : -1;
}
// A null `srcrect` takes the whole texture and a null `dstrect` fills the whole target.
int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                   const SDL_Rect* dstrect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderCopy);
    return real ? real(renderer, texture, srcrect, dstrect) : -1;
}
// `angle` is in degrees, clockwise, around `center`, which is relative to `dstrect`. A null
// `center` turns around its middle.
int SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                     const SDL_Rect* dstrect, const double angle, const SDL_Point* center,
                     const SDL_RendererFlip flip) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderCopyEx);
    return real ? real(renderer, texture, srcrect, dstrect, angle, center, flip) : -1;
}
int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderFillRect);
    return real ? real(renderer, rect) : -1;
}
// SDL batches render commands, so this is needed before anything else draws through the same
// graphics context, or the order on screen changes.
int SDL_RenderFlush(SDL_Renderer* renderer) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderFlush);
    return real ? real(renderer) : -1;
}
// Every three indices form one triangle, and null `indices` take the vertices in order. A quad
// thus needs 4 vertices and 6 indices.
int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int numVertices, const int* indices, int numIndices) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderGeometry);
    return real ? real(renderer, texture, vertices, numVertices, indices, numIndices) : -1;
}
// The back buffer's content is undefined afterwards, so each frame is drawn in full again,
// starting with a clear.
void SDL_RenderPresent(SDL_Renderer* renderer) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderPresent);
    if (real)
        real(renderer);
}
// Has to run before SDL_RenderPresent to see the finished frame. `pitch` is the length of a row in
// bytes: 2560 for 640 pixels of 4 bytes.
int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                         int pitch) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderReadPixels);
    return real ? real(renderer, rect, format, pixels, pitch) : -1;
}
// A null `rect` switches clipping off. The rectangle is relative to the viewport.
int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderSetClipRect);
    return real ? real(renderer, rect) : -1;
}
int SDL_RenderSetVSync(SDL_Renderer* renderer, int vsync) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderSetVSync);
    return real ? real(renderer, vsync) : -1;
}
// Later drawing coordinates count from the viewport's top left corner. A null `rect` restores the
// whole target.
int SDL_RenderSetViewport(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_RenderSetViewport);
    return real ? real(renderer, rect) : -1;
}
// Sdl() looks up SDL_SetHint itself instead of calling this forwarder. The forwarder calls Sdl()
// in turn, and would re-enter the static initialiser that is still running.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetHint);
    return real ? real(name, value) : SDL_FALSE;
}
int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetRenderDrawBlendMode);
    return real ? real(renderer, blendMode) : -1;
}
int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetRenderDrawColor);
    return real ? real(renderer, r, g, b, a) : -1;
}
int SDL_SetSurfaceBlendMode(SDL_Surface* surface, SDL_BlendMode blendMode) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetSurfaceBlendMode);
    return real ? real(surface, blendMode) : -1;
}
// Multiplies the texture's alpha by alpha / 255, so 128 gives about half. It stays set on the
// texture for later copies until changed.
int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetTextureAlphaMod);
    return real ? real(texture, alpha) : -1;
}
int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blendMode) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetTextureBlendMode);
    return real ? real(texture, blendMode) : -1;
}
int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetTextureColorMod);
    return real ? real(texture, r, g, b) : -1;
}
void SDL_SetWindowBordered(SDL_Window* window, SDL_bool bordered) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetWindowBordered);
    if (real)
        real(window, bordered);
}
// `flags` chooses the mode: SDL_WINDOW_FULLSCREEN, SDL_WINDOW_FULLSCREEN_DESKTOP, or 0 to return
// to a window.
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetWindowFullscreen);
    return real ? real(window, flags) : -1;
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetWindowPosition);
    if (real)
        real(window, x, y);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_SetWindowSize);
    if (real)
        real(window, w, h);
}
// Looking this function up loads SDL2 when it is not there yet, which is why SdlThreadEnds checks
// SdlIsLoaded before calling it on the desktop.
void SDL_TLSCleanup(void) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_TLSCleanup);
    if (real)
        real();
}
void SDL_UnlockAudioDevice(SDL_AudioDeviceID dev) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_UnlockAudioDevice);
    if (real)
        real(dev);
}
void SDL_UnlockSurface(SDL_Surface* surface) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_UnlockSurface);
    if (real)
        real(surface);
}
// `pitch` counts bytes between rows of `pixels`, which must already be in the texture's format. A
// null `rect` updates the whole texture.
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_UpdateTexture);
    return real ? real(texture, rect, pixels, pitch) : -1;
}
// SDL_BlitSurface is a macro for this name, so calls written that way arrive here. Only the
// position in `dstrect` is used, and SDL writes the clipped rectangle back into it.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_UpperBlit);
    return real ? real(src, srcrect, dst, dstrect) : -1;
}
// Without SDL2 this returns at once instead of waiting `timeout` milliseconds, so a loop that
// relies on it for its pace would spin.
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_WaitEventTimeout);
    return real ? real(event, timeout) : 0;
}
// 0 says that none of the asked subsystems is running, which is true when SDL2 could not be
// loaded.
Uint32 SDL_WasInit(Uint32 flags) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_WasInit);
    return real ? real(flags) : 0;
}
// The only fallback that still does the job: the C library's lookup gives the variable even
// without SDL2.
char* SDL_getenv(const char* name) {
    SLINGCLIMB_FIND_REAL(Sdl(), SDL_getenv);
    return real ? real(name) : std::getenv(name);
}

}  // extern "C"
