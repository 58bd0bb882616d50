// The yardstick of the start-up benchmark: a bare SDL2 program that opens the game's window and
// sound device, loads one font, draws one line of text, presents one frame and prints the moment it
// did ("startup-probe <monotonic ns>"), then closes everything as a game would.
#include <SDL.h>
#include <SDL_ttf.h>
#include <time.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("slingclimb", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr && window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
    if (window == nullptr || renderer == nullptr || font == nullptr) {
        std::fprintf(stderr, "set-up failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, "slingclimb", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetRenderDrawColor(renderer, 20, 26, 36, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect where{100, 400, surface->w, surface->h};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("startup-probe %lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);

    SDL_DestroyTexture(text);
    SDL_FreeSurface(surface);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (audio != 0) {
        SDL_CloseAudioDevice(audio);
    }
    SDL_Quit();
    return 0;
}
