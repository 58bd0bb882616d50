// The functions of SDL_ttf the engine calls, each forwarding to SDL_ttf's own, which is loaded by
// the first of them (SdlLibraries.h). Without SDL_ttf, those that open or draw fail and
// TTF_GetError says why it cannot be loaded.
#include <SDL_ttf.h>

#include "engine/platform/SdlLibraries.h"

using engine::Missing;
using engine::SdlTtf;

extern "C" {

void TTF_CloseFont(TTF_Font* font) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_CloseFont);
    if (real)
        real(font);
}
int TTF_FontLineSkip(const TTF_Font* font) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_FontLineSkip);
    return real ? real(font) : Missing(SdlTtf(), 0);
}
int TTF_Init(void) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_Init);
    return real ? real() : Missing(SdlTtf(), -1);
}
TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_OpenFont);
    return real ? real(file, ptsize) : Missing(SdlTtf(), nullptr);
}
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_OpenFontRW);
    if (real) {
        return real(src, freesrc, ptsize);
    }
    if (src != nullptr && freesrc != 0) {
        src->close(src);
    }
    return Missing(SdlTtf(), nullptr);
}
void TTF_Quit(void) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_Quit);
    if (real)
        real();
}
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_RenderUTF8_Blended);
    return real ? real(font, text, fg) : Missing(SdlTtf(), nullptr);
}
void TTF_SetFontOutline(TTF_Font* font, int outline) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_SetFontOutline);
    if (real)
        real(font, outline);
}
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_SizeUTF8);
    return real ? real(font, text, w, h) : Missing(SdlTtf(), -1);
}
int TTF_WasInit(void) {
    SLINGCLIMB_FIND_REAL(SdlTtf(), TTF_WasInit);
    return real ? real() : Missing(SdlTtf(), 0);
}

}  // extern "C"
