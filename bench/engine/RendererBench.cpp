// Frames per second of a scene of 10,000 textured 16 x 16 quads in 50
// materials (50 textures of 32 x 32), drawn by the engine's OpenGL renderer
// and by SDL2's own renderer (SDL_RenderCopy with the same textures and the
// same quads), in one run on the same display. Run under Xvfb:
//
//     xvfb-run -s "-screen 0 1280x1024x24" build/release/bench/engine_bench
//
// Without a display, only the engine's renderer runs, offscreen on EGL.
// "Grouped" submits the quads material by material (200 in a row), as skins
// and fonts do; "Interleaved" changes the material at every quad.
//
// Both renderers present without waiting for the display, draw three frames
// before the timed ones, and run for at least 3 s; the results give the wall
// time ("Time") and the process's CPU time ("CPU", every thread: a software
// GL driver does most of its work on threads of its own) per frame.

#include "bench/BenchTime.h"

#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SDLGLContext.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int QuadCount = 10000;
constexpr int MaterialCount = 50;
constexpr int TextureSize = 32;
constexpr int QuadSize = 16;
constexpr int Width = 1024;
constexpr int Height = 768;
// Frames drawn before the timed ones: the driver compiles its shaders and
// fills its caches on the first ones.
constexpr int WarmUpFrames = 3;

struct SQuad
{
    float m_fX, m_fY;
    int m_iMaterial;
};

// The quads in submission order, and the pixels of texture i (B, G, R, A bytes).
std::vector<SQuad> MakeQuads(bool _bGrouped)
{
    std::mt19937 Random(12345);
    std::uniform_real_distribution<float> X(0.0f, float(Width - QuadSize));
    std::uniform_real_distribution<float> Y(0.0f, float(Height - QuadSize));
    std::vector<SQuad> Quads(QuadCount);
    for (int i = 0; i < QuadCount; ++i)
    {
        Quads[size_t(i)].m_fX = std::floor(X(Random));
        Quads[size_t(i)].m_fY = std::floor(Y(Random));
        Quads[size_t(i)].m_iMaterial = _bGrouped ? i / (QuadCount / MaterialCount) : i % MaterialCount;
    }
    return Quads;
}

std::vector<uint8_t> TexturePixels(int _iTexture)
{
    std::vector<uint8_t> Pixels;
    for (int y = 0; y < TextureSize; ++y)
        for (int x = 0; x < TextureSize; ++x)
            Pixels.insert(Pixels.end(), {uint8_t(_iTexture * 5), uint8_t(x * 8), uint8_t(y * 8),
                                         uint8_t((x + y) % 4 == 0 ? 128 : 255)});
    return Pixels;
}

bool HasDisplay()
{
    static const bool s_bDisplay = []
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            return false;
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return s_bDisplay;
}

void EngineRenderer(benchmark::State& _State)
{
    setenv("QUILLMOOR_WINDOWED", "1", 1);
    const bool bGrouped = _State.range(0) != 0;
    SDL_Window* pWindow = nullptr;
    std::unique_ptr<Engine::IGLContext> pContext;
    if (HasDisplay())
    {
        Engine::CSDLGLContext::PrepareWindowAttributes();
        pWindow = SDL_CreateWindow("engine", 0, 0, Width, Height, SDL_WINDOW_OPENGL);
        auto pSdlContext = std::make_unique<Engine::CSDLGLContext>(pWindow);
        pSdlContext->SetPacedToDisplay(false);
        pContext = std::move(pSdlContext);
    }
    else
        pContext = std::make_unique<Engine::CEGLOffscreenContext>(Width, Height);
    Engine::CResourceManager Manager;
    {
        Engine::CGLRenderer Renderer(std::move(pContext));
        if (!Renderer.Init(Width, Height))
        {
            _State.SkipWithError("no OpenGL renderer");
            return;
        }
        std::vector<Engine::CTypedResourceHandle<Engine::CMaterial>> Materials;
        for (int i = 0; i < MaterialCount; ++i)
        {
            auto Texture = Manager.GetResource<Engine::CTexture>("bench" + std::to_string(i) + ".png");
            Texture->SetWidth(TextureSize);
            Texture->SetHeight(TextureSize);
            Texture->SetFormat(Engine::PixelFormat::ARGB32);
            const std::vector<uint8_t> Pixels = TexturePixels(i);
            Base::CBuffer Buffer;
            Buffer.Append(Pixels.data(), uint32_t(Pixels.size()));
            Texture->Create(Buffer);
            auto Material =
                Manager.GetResource<Engine::CMaterial>("bench" + std::to_string(i) + ".tvkmaterial");
            Material->SetTexture(Texture);
            Material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
            Materials.push_back(Material);
        }
        const std::vector<SQuad> Quads = MakeQuads(bGrouped);
        const Engine::CViewport Viewport(0, 0, Width, Height);
        Engine::CCamera2D Camera;
        const Maths::CColor White(1.0f, 1.0f, 1.0f, 1.0f);
        const auto drawFrame = [&]
        {
            Renderer.SetDefaultRenderStates();
            Renderer.Clear(Viewport);
            Renderer.BeginScene(Viewport);
            Camera.Apply(Viewport, &Renderer);
            for (const SQuad& Quad : Quads)
                Renderer.DrawQuad(
                    Maths::CRect(Quad.m_fX, Quad.m_fY, Quad.m_fX + QuadSize, Quad.m_fY + QuadSize),
                    Materials[size_t(Quad.m_iMaterial)], White);
            Renderer.EndScene();
            Renderer.Present();
        };
        for (int i = 0; i < WarmUpFrames; ++i)
            drawFrame();
        for (auto _ : _State)
            drawFrame();
        _State.counters["fps"] = benchmark::Counter(double(_State.iterations()), benchmark::Counter::kIsRate);
        Materials.clear();
        Renderer.Shutdown();
    }
    if (pWindow)
        SDL_DestroyWindow(pWindow);
}

void SDLRenderer(benchmark::State& _State)
{
    if (!HasDisplay())
    {
        _State.SkipWithError("SDL's renderer needs a display (run under xvfb-run)");
        return;
    }
    const bool bGrouped = _State.range(0) != 0;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* pWindow = SDL_CreateWindow("sdl", 0, 0, Width, Height, SDL_WINDOW_OPENGL);
    SDL_Renderer* pRenderer = SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!pRenderer)
    {
        _State.SkipWithError(SDL_GetError());
        SDL_DestroyWindow(pWindow);
        return;
    }
    std::vector<SDL_Texture*> Textures;
    for (int i = 0; i < MaterialCount; ++i)
    {
        SDL_Texture* pTexture = SDL_CreateTexture(pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_STATIC, TextureSize, TextureSize);
        const std::vector<uint8_t> Pixels = TexturePixels(i); // B, G, R, A bytes = ARGB8888 words
        SDL_UpdateTexture(pTexture, nullptr, Pixels.data(), TextureSize * 4);
        SDL_SetTextureBlendMode(pTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(pTexture, SDL_ScaleModeLinear);
        Textures.push_back(pTexture);
    }
    const std::vector<SQuad> Quads = MakeQuads(bGrouped);
    const auto drawFrame = [&]
    {
        SDL_SetRenderDrawColor(pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(pRenderer);
        for (const SQuad& Quad : Quads)
        {
            const SDL_FRect Target = {Quad.m_fX, Quad.m_fY, float(QuadSize), float(QuadSize)};
            SDL_RenderCopyF(pRenderer, Textures[size_t(Quad.m_iMaterial)], nullptr, &Target);
        }
        SDL_RenderPresent(pRenderer);
    };
    for (int i = 0; i < WarmUpFrames; ++i)
        drawFrame();
    for (auto _ : _State)
        drawFrame();
    _State.counters["fps"] = benchmark::Counter(double(_State.iterations()), benchmark::Counter::kIsRate);
    for (SDL_Texture* pTexture : Textures)
        SDL_DestroyTexture(pTexture);
    SDL_DestroyRenderer(pRenderer);
    SDL_DestroyWindow(pWindow);
}
} // namespace

BENCHMARK(EngineRenderer)
    ->ArgName("grouped")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(Bench::MinTime(3.0));
BENCHMARK(SDLRenderer)
    ->ArgName("grouped")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(Bench::MinTime(3.0));
