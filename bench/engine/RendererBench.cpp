// Frame rate of the engine's OpenGL renderer against SDL2's own renderer
// (SDL_RenderCopy with the same textures and the same quads), paired: both
// draw the scene of RendererScene.h into one window, each with its own GL
// context, frame by frame in turn. One iteration is one pass of four frames,
// two by each renderer, in the order engine, SDL, SDL, engine on even passes
// and SDL, engine, engine, SDL on odd ones, so that neither always draws
// right after the other. Each pass gives the ratio of the frame rates and of
// the process's CPU time per frame (every thread: a software GL driver does
// most of its work on threads of its own); the medians over the passes are
// reported, so that load on a shared machine moves both sides alike. Run
// under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/engine_bench
//         --benchmark_filter=RendererPaired
//
// "fps_ratio" is the engine's frame rate over SDL2's; "cpu_ratio" the
// engine's CPU time per frame over SDL2's ("..._thread_ms": the part of it
// on the thread that draws); "fps_ratio_under_1.2" the share of
// passes below the goal of 1.2; "load" the machine's load average over the
// last minute, read at the end. Without a display only the engine runs,
// offscreen on EGL, and only its figures are given.
//
// Both renderers present without waiting for the display, and draw three
// frames each before the timed ones.

#include "bench/BenchTime.h"
#include "bench/engine/RendererScene.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SDLGLContext.h"
#include "engine/resources/ResourceManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace RendererScene;

// Frames drawn by each renderer before the timed ones: the driver compiles
// its shaders and fills its caches on the first ones.
constexpr int WarmUpFrames = 3;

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

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessSeconds()
{
    timespec Time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Time);
    return double(Time.tv_sec) + double(Time.tv_nsec) * 1e-9;
}

using Bench::Median;

double LoadAverage()
{
    double dLoad = 0.0;
    if (FILE* pFile = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(pFile, "%lf", &dLoad) != 1)
            dLoad = 0.0;
        std::fclose(pFile);
    }
    return dLoad;
}

// One renderer's side of the comparison: it draws and presents one frame of
// the scene, its GL context made current first.
class ISide
{
public:
    virtual ~ISide() = default;
    virtual void DrawFrame() = 0;
};

// The engine's renderer, in the window or (without one) offscreen on EGL.
class CEngineSide : public ISide
{
public:
    CEngineSide(SDL_Window* _pWindow, bool _bGrouped) : m_Quads(MakeQuads(_bGrouped))
    {
        setenv("QUILLMOOR_WINDOWED", "1", 1);
        std::unique_ptr<Engine::IGLContext> pContext;
        if (_pWindow)
        {
            auto pSdlContext = std::make_unique<Engine::CSDLGLContext>(_pWindow);
            pSdlContext->SetPacedToDisplay(false);
            pContext = std::move(pSdlContext);
        }
        else
            pContext = std::make_unique<Engine::CEGLOffscreenContext>(Width, Height);
        m_pRenderer = std::make_unique<Engine::CGLRenderer>(std::move(pContext));
        if (!m_pRenderer->Init(Width, Height))
        {
            m_pRenderer.reset();
            return;
        }
        m_Materials = MakeMaterials(m_Manager);
    }
    ~CEngineSide() override
    {
        if (!m_pRenderer)
            return;
        m_pRenderer->GetContext()->MakeCurrent();
        m_Materials.clear();
        m_pRenderer->Shutdown();
    }
    CEngineSide(const CEngineSide&) = delete;
    CEngineSide& operator=(const CEngineSide&) = delete;

    bool IsStarted() const { return m_pRenderer != nullptr; }

    void DrawFrame() override
    {
        Engine::CGLRenderer& Renderer = *m_pRenderer;
        Renderer.GetContext()->MakeCurrent();
        Renderer.SetDefaultRenderStates();
        Renderer.Clear(m_Viewport);
        Renderer.BeginScene(m_Viewport);
        m_Camera.Apply(m_Viewport, &Renderer);
        SubmitQuads(Renderer, m_Quads, m_Materials);
        Renderer.EndScene();
        Renderer.Present();
    }

private:
    const std::vector<SQuad> m_Quads;
    const Engine::CViewport m_Viewport{0, 0, Width, Height};
    Engine::CCamera2D m_Camera;
    Engine::CResourceManager m_Manager{Engine::GetEngineResourceRows()};
    std::unique_ptr<Engine::CGLRenderer> m_pRenderer;
    MaterialList m_Materials;
};

// SDL2's renderer on its OpenGL driver, batching on, blending as the
// engine's plain materials, linear filtering.
class CSdlSide : public ISide
{
public:
    CSdlSide(SDL_Window* _pWindow, bool _bGrouped) : m_pWindow(_pWindow), m_Quads(MakeQuads(_bGrouped))
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        m_pRenderer = SDL_CreateRenderer(_pWindow, -1, SDL_RENDERER_ACCELERATED);
        if (!m_pRenderer)
            return;
        m_pContext = SDL_GL_GetCurrentContext();
        for (int i = 0; i < MaterialCount; ++i)
        {
            SDL_Texture* pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STATIC, TextureSize, TextureSize);
            const std::vector<uint8_t> Pixels = TexturePixels(i); // B, G, R, A bytes = ARGB8888 words
            SDL_UpdateTexture(pTexture, nullptr, Pixels.data(), TextureSize * 4);
            SDL_SetTextureBlendMode(pTexture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(pTexture, SDL_ScaleModeLinear);
            m_Textures.push_back(pTexture);
        }
    }
    ~CSdlSide() override
    {
        if (!m_pRenderer)
            return;
        for (SDL_Texture* pTexture : m_Textures)
            SDL_DestroyTexture(pTexture);
        SDL_DestroyRenderer(m_pRenderer);
    }
    CSdlSide(const CSdlSide&) = delete;
    CSdlSide& operator=(const CSdlSide&) = delete;

    bool IsStarted() const { return m_pRenderer != nullptr; }

    void DrawFrame() override
    {
        SDL_GL_MakeCurrent(m_pWindow, m_pContext);
        SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(m_pRenderer);
        for (const SQuad& Quad : m_Quads)
        {
            const SDL_FRect Target = {Quad.m_fX, Quad.m_fY, float(QuadSize), float(QuadSize)};
            SDL_RenderCopyF(m_pRenderer, m_Textures[size_t(Quad.m_iMaterial)], nullptr, &Target);
        }
        SDL_RenderPresent(m_pRenderer);
    }

private:
    SDL_Window* m_pWindow;
    const std::vector<SQuad> m_Quads;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_GLContext m_pContext = nullptr;
    std::vector<SDL_Texture*> m_Textures;
};

// What one renderer's frames took: wall time, the process's CPU time and
// the calling thread's.
struct STimes
{
    double m_dWall = 0.0;
    double m_dCpu = 0.0;
    double m_dThread = 0.0;
};

// One frame, added to the times.
void TimeFrame(ISide& _Side, STimes& _Times)
{
    const double dWall = WallSeconds();
    const double dCpu = ProcessSeconds();
    const double dThread = Bench::ThreadSeconds();
    _Side.DrawFrame();
    _Times.m_dThread += Bench::ThreadSeconds() - dThread;
    _Times.m_dCpu += ProcessSeconds() - dCpu;
    _Times.m_dWall += WallSeconds() - dWall;
}

// The engine alone, offscreen: its frame rate and CPU time per frame.
void EngineOffscreen(benchmark::State& _State, bool _bGrouped)
{
    CEngineSide Engine(nullptr, _bGrouped);
    if (!Engine.IsStarted())
    {
        _State.SkipWithError("no OpenGL renderer");
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i)
        Engine.DrawFrame();
    std::vector<double> Wall;
    std::vector<double> Cpu;
    std::vector<double> Thread;
    for (auto _ : _State)
    {
        STimes Times;
        TimeFrame(Engine, Times);
        Wall.push_back(Times.m_dWall);
        Cpu.push_back(Times.m_dCpu);
        Thread.push_back(Times.m_dThread);
    }
    _State.counters["engine_fps"] = 1.0 / Median(Wall);
    _State.counters["engine_cpu_ms"] = Median(Cpu) * 1e3;
    _State.counters["engine_thread_ms"] = Median(Thread) * 1e3;
}

void RendererPaired(benchmark::State& _State)
{
    const bool bGrouped = _State.range(0) != 0;
    if (!HasDisplay())
    {
        EngineOffscreen(_State, bGrouped);
        return;
    }
    // SDL's renderer first: it makes the window again when the window was not
    // made for the context it wants, which would take the engine's context's
    // window away.
    Engine::CSDLGLContext::PrepareWindowAttributes();
    SDL_Window* pWindow = SDL_CreateWindow("renderers", 0, 0, Width, Height, SDL_WINDOW_OPENGL);
    if (!pWindow)
    {
        _State.SkipWithError(SDL_GetError());
        return;
    }
    {
        CSdlSide Sdl(pWindow, bGrouped);
        CEngineSide Engine(pWindow, bGrouped);
        if (!Sdl.IsStarted() || !Engine.IsStarted())
        {
            _State.SkipWithError(Sdl.IsStarted() ? "no OpenGL renderer" : SDL_GetError());
            SDL_DestroyWindow(pWindow);
            return;
        }
        for (int i = 0; i < WarmUpFrames; ++i)
        {
            Engine.DrawFrame();
            Sdl.DrawFrame();
        }
        std::vector<double> EngineWall, SdlWall, EngineCpu, SdlCpu, EngineThread, SdlThread, FpsRatio, CpuRatio;
        bool bEngineFirst = true;
        for (auto _ : _State)
        {
            STimes EngineTimes;
            STimes SdlTimes;
            ISide* const pFirst = bEngineFirst ? static_cast<ISide*>(&Engine) : &Sdl;
            ISide* const pSecond = bEngineFirst ? static_cast<ISide*>(&Sdl) : &Engine;
            for (ISide* pSide : {pFirst, pSecond, pSecond, pFirst})
                TimeFrame(*pSide, pSide == &Engine ? EngineTimes : SdlTimes);
            bEngineFirst = !bEngineFirst;
            EngineWall.push_back(EngineTimes.m_dWall / 2.0);
            SdlWall.push_back(SdlTimes.m_dWall / 2.0);
            EngineCpu.push_back(EngineTimes.m_dCpu / 2.0);
            SdlCpu.push_back(SdlTimes.m_dCpu / 2.0);
            EngineThread.push_back(EngineTimes.m_dThread / 2.0);
            SdlThread.push_back(SdlTimes.m_dThread / 2.0);
            FpsRatio.push_back(SdlTimes.m_dWall / EngineTimes.m_dWall);
            CpuRatio.push_back(EngineTimes.m_dCpu / SdlTimes.m_dCpu);
        }
        _State.counters["passes"] = double(FpsRatio.size());
        _State.counters["engine_fps"] = 1.0 / Median(EngineWall);
        _State.counters["sdl_fps"] = 1.0 / Median(SdlWall);
        _State.counters["fps_ratio"] = Median(FpsRatio);
        _State.counters["fps_ratio_under_1.2"] =
            double(std::count_if(FpsRatio.begin(), FpsRatio.end(), [](double _d) { return _d < 1.2; })) /
            double(std::max<size_t>(FpsRatio.size(), 1));
        _State.counters["engine_cpu_ms"] = Median(EngineCpu) * 1e3;
        _State.counters["sdl_cpu_ms"] = Median(SdlCpu) * 1e3;
        _State.counters["cpu_ratio"] = Median(CpuRatio);
        _State.counters["engine_thread_ms"] = Median(EngineThread) * 1e3;
        _State.counters["sdl_thread_ms"] = Median(SdlThread) * 1e3;
        _State.counters["load"] = LoadAverage();
    }
    SDL_DestroyWindow(pWindow);
}
} // namespace

BENCHMARK(RendererPaired)
    ->ArgName("grouped")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(Bench::MinTime(10.0));
