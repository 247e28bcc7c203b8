// The peer of the game's start-up figures: a bare SDL2 program with an OpenGL
// 3.3 core context in a 1024 x 768 window, made as the game makes its own,
// that clears to black (or the given colour) and swaps 60 times a second
// until it is closed or the given number of seconds has passed (0: no end).
// Its CPU share and memory are what an idle window costs on the machine, and
// the time from its start to its first frame on screen (the colour seen) the
// floor of the game's loading times; bench/StartupFigures.sh runs it beside
// the game.
//
//     bare_window [seconds] [RRGGBB]

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace
{
using ClearColorFunction = void (*)(float, float, float, float);
using ClearFunction = void (*)(unsigned int);
constexpr unsigned int ColorBufferBit = 0x00004000; // GL_COLOR_BUFFER_BIT
constexpr Uint64 FramePeriodMicroseconds = 1000000 / 60;

Uint64 NowMicroseconds()
{
    return SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency();
}
} // namespace

int main(int argc, char** argv)
{
    const double fSeconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    const unsigned long uColor = argc > 2 ? std::strtoul(argv[2], nullptr, 16) : 0ul;
    const float fRed = float((uColor >> 16) & 0xFF) / 255.0f;
    const float fGreen = float((uColor >> 8) & 0xFF) / 255.0f;
    const float fBlue = float(uColor & 0xFF) / 255.0f;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* pWindow = SDL_CreateWindow("bare window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                           1024, 768, SDL_WINDOW_OPENGL);
    SDL_GLContext pContext = pWindow ? SDL_GL_CreateContext(pWindow) : nullptr;
    if (!pContext)
    {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const auto glClearColor = reinterpret_cast<ClearColorFunction>(SDL_GL_GetProcAddress("glClearColor"));
    const auto glClear = reinterpret_cast<ClearFunction>(SDL_GL_GetProcAddress("glClear"));
    const Uint64 uStart = NowMicroseconds();
    Uint64 uNextFrame = uStart;
    bool bRunning = true;
    while (bRunning)
    {
        SDL_Event Event;
        while (SDL_PollEvent(&Event))
            if (Event.type == SDL_QUIT)
                bRunning = false;
        glClearColor(fRed, fGreen, fBlue, 1.0f);
        glClear(ColorBufferBit);
        SDL_GL_SwapWindow(pWindow);
        uNextFrame += FramePeriodMicroseconds;
        const Uint64 uNow = NowMicroseconds();
        if (uNextFrame > uNow)
            SDL_Delay(Uint32((uNextFrame - uNow) / 1000));
        else
            uNextFrame = uNow;
        if (fSeconds > 0.0 && double(uNow - uStart) >= fSeconds * 1e6)
            bRunning = false;
    }
    SDL_GL_DeleteContext(pContext);
    SDL_DestroyWindow(pWindow);
    SDL_Quit();
    return 0;
}
