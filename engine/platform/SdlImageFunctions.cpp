// The functions of SDL_image the engine calls, each forwarding to SDL_image's own, which is
// loaded by the first of them (SdlLibraries.h). Without SDL_image, those that read or write
// fail and IMG_GetError says why it cannot be loaded.
#include <SDL_image.h>

#include "engine/platform/SdlLibraries.h"

using engine::Missing;
using engine::SdlImage;

extern "C" {

void IMG_FreeAnimation(IMG_Animation* anim) {
    SLINGCLIMB_FIND_REAL(SdlImage(), IMG_FreeAnimation);
    if (real)
        real(anim);
}
SDL_Surface* IMG_Load(const char* file) {
    SLINGCLIMB_FIND_REAL(SdlImage(), IMG_Load);
    return real ? real(file) : Missing(SdlImage(), nullptr);
}
IMG_Animation* IMG_LoadAnimation(const char* file) {
    SLINGCLIMB_FIND_REAL(SdlImage(), IMG_LoadAnimation);
    return real ? real(file) : Missing(SdlImage(), nullptr);
}
int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freeDst) {
    SLINGCLIMB_FIND_REAL(SdlImage(), IMG_SavePNG_RW);
    if (real) {
        return real(surface, dst, freeDst);
    }
    if (dst != nullptr && freeDst != 0) {
        dst->close(dst);  // the stream is the callee's to close, written or not
    }
    return Missing(SdlImage(), -1);
}

}  // extern "C"
