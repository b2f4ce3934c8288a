// The smallest SDL program that shows a frame: the reference for the game's start-up time and memory.
//   bare_sdl [WxH]      opens a window (540 x 960, or the size given), presents one cleared frame and
//                       quits
//   bare_sdl --headless draws one cleared frame into a 1080 x 1920 off-screen image and quits
// A window presents the way the game's does: through SDL's accelerated renderer where the machine has a
// GPU, else straight into the window's pixels (SDL_RENDER_DRIVER picks either, as for the game).

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/render/Gpu.hpp"

namespace {
// One cleared frame, shown; the renderer is destroyed after it.
int PresentOneFrame(SDL_Renderer* renderer) {
    if (!renderer) {
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    return 0;
}

int PresentInWindow(SDL_Window* window) {
    if (fb::HasGpu()) {
        return PresentOneFrame(
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    }
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (!pixels) {
        return 1;
    }
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 20, 30, 40));
    return SDL_UpdateWindowSurface(window) == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        int failed = PresentOneFrame(target ? SDL_CreateSoftwareRenderer(target) : nullptr);
        SDL_FreeSurface(target);
        return failed;
    }
    if (!fb::HasGpu()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    int width = 540, height = 960;
    if (argc > 1 && (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)) {
        return 2;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    int failed = window ? PresentInWindow(window) : 1;
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return failed;
}
