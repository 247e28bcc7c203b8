// The renderer's front end without a device: the scene of RendererScene.h
// (10,000 textured 16 x 16 quads in 50 materials, grouped or interleaved)
// drawn into Engine::CNullRenderer, one frame per iteration (Clear, BeginScene,
// the quads, EndScene). Beside it, as the floor, a minimal batcher written
// here that does the same work with nothing else: it writes the four vertices
// of each quad (position, packed colour, texture coordinates with the
// half-texel offset) and its indices into flat arrays, records one batch per
// quad and replays the batches, telling a sink about each material change and
// each draw. Needs no display:
//
//     taskset -c 2 build/release/bench/engine_bench --benchmark_filter=FrontEnd
//
// "ns_per_quad" is the figure to compare; "submit_ns" and "replay_ns" split it
// into the quad calls and EndScene. All three count the thread's CPU time, so
// that other work on a shared machine does not enter them.

#include "bench/BenchTime.h"
#include "bench/engine/RendererScene.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace RendererScene;

// The calling thread's CPU time in nanoseconds.
double ThreadNanoseconds()
{
    return Bench::ThreadSeconds() * 1e9;
}

void ReportPerQuad(benchmark::State& _State, double _fSubmitNs, double _fReplayNs)
{
    const double fQuads = double(_State.iterations()) * QuadCount;
    _State.counters["submit_ns"] = _fSubmitNs / fQuads;
    _State.counters["replay_ns"] = _fReplayNs / fQuads;
    _State.counters["ns_per_quad"] = (_fSubmitNs + _fReplayNs) / fQuads;
    _State.SetItemsProcessed(int64_t(fQuads));
}

void FrontEnd(benchmark::State& _State)
{
    const bool bGrouped = _State.range(0) != 0;
    Engine::CResourceManager Manager{Engine::GetEngineResourceRows()};
    Engine::CNullRenderer Renderer;
    if (!Renderer.Init(Width, Height))
    {
        _State.SkipWithError("the null renderer did not start");
        return;
    }
    MaterialList Materials = MakeMaterials(Manager);
    const std::vector<SQuad> Quads = MakeQuads(bGrouped);
    const Engine::CViewport Viewport(0, 0, Width, Height);
    Engine::CCamera2D Camera;
    double fSubmitNs = 0.0;
    double fReplayNs = 0.0;
    for (auto _ : _State)
    {
        const double fStart = ThreadNanoseconds();
        Renderer.SetDefaultRenderStates();
        Renderer.Clear(Viewport);
        Renderer.BeginScene(Viewport);
        Camera.Apply(Viewport, &Renderer);
        SubmitQuads(Renderer, Quads, Materials);
        const double fSubmitted = ThreadNanoseconds();
        Renderer.EndScene();
        Renderer.Present();
        const double fEnd = ThreadNanoseconds();
        fSubmitNs += fSubmitted - fStart;
        fReplayNs += fEnd - fSubmitted;
    }
    ReportPerQuad(_State, fSubmitNs, fReplayNs);
    Materials.clear();
    Renderer.Shutdown();
}

// The floor: what batching these quads costs with nothing else to do.
struct SFloorMaterial
{
    uint32_t m_uTextureWidth;
    uint32_t m_uTextureHeight;
    float m_fU0, m_fV0, m_fU1, m_fV1;
};

struct SFloorVertex
{
    float m_fX, m_fY, m_fZ;
    uint32_t m_uColor;
    float m_fU, m_fV;
};

struct SFloorBatch
{
    const SFloorMaterial* m_pMaterial;
    uint32_t m_uFirstVertex;
    uint32_t m_uFirstIndex;
};

// Where the replay goes: a material change and a draw, kept out of line.
struct SFloorSink
{
    uint64_t m_uMaterials = 0;
    uint64_t m_uDraws = 0;

    __attribute__((noinline)) void SetMaterial(const SFloorMaterial* _pMaterial)
    {
        benchmark::DoNotOptimize(_pMaterial);
        ++m_uMaterials;
    }
    __attribute__((noinline)) void Draw(uint32_t _uFirstVertex, uint32_t _uFirstIndex)
    {
        benchmark::DoNotOptimize(_uFirstVertex);
        benchmark::DoNotOptimize(_uFirstIndex);
        ++m_uDraws;
    }
};

class CFloorBatcher
{
public:
    void Begin()
    {
        m_Vertices.clear();
        m_Indices.clear();
        m_Batches.clear();
    }

    void DrawQuad(float _fX0, float _fY0, float _fX1, float _fY1, const SFloorMaterial& _Material,
                  uint32_t _uColor)
    {
        const float fHu = 0.5f / float(_Material.m_uTextureWidth);
        const float fHv = 0.5f / float(_Material.m_uTextureHeight);
        const float fU0 = _Material.m_fU0 + fHu;
        const float fV0 = _Material.m_fV0 + fHv;
        const float fU1 = _Material.m_fU1 + fHu;
        const float fV1 = _Material.m_fV1 + fHv;
        const uint32_t uFirstVertex = uint32_t(m_Vertices.size());
        const uint32_t uFirstIndex = uint32_t(m_Indices.size());
        m_Vertices.push_back({_fX0, _fY0, 0.0f, _uColor, fU0, fV0});
        m_Vertices.push_back({_fX1, _fY0, 0.0f, _uColor, fU1, fV0});
        m_Vertices.push_back({_fX0, _fY1, 0.0f, _uColor, fU0, fV1});
        m_Vertices.push_back({_fX1, _fY1, 0.0f, _uColor, fU1, fV1});
        for (uint32_t i = 0; i < 4; ++i)
            m_Indices.push_back(i);
        m_Batches.push_back({&_Material, uFirstVertex, uFirstIndex});
    }

    void End(SFloorSink& _Sink)
    {
        const SFloorMaterial* pMaterial = nullptr;
        for (const SFloorBatch& Batch : m_Batches)
        {
            if (Batch.m_pMaterial != pMaterial)
            {
                pMaterial = Batch.m_pMaterial;
                _Sink.SetMaterial(pMaterial);
            }
            _Sink.Draw(Batch.m_uFirstVertex, Batch.m_uFirstIndex);
        }
    }

private:
    std::vector<SFloorVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<SFloorBatch> m_Batches;
};

void FrontEndFloor(benchmark::State& _State)
{
    const bool bGrouped = _State.range(0) != 0;
    std::vector<SFloorMaterial> Materials(MaterialCount,
                                          SFloorMaterial{TextureSize, TextureSize, 0.0f, 0.0f, 1.0f, 1.0f});
    const std::vector<SQuad> Quads = MakeQuads(bGrouped);
    CFloorBatcher Batcher;
    SFloorSink Sink;
    const uint32_t uWhite = 0xFFFFFFFFu;
    double fSubmitNs = 0.0;
    double fReplayNs = 0.0;
    for (auto _ : _State)
    {
        const double fStart = ThreadNanoseconds();
        Batcher.Begin();
        for (const SQuad& Quad : Quads)
            Batcher.DrawQuad(Quad.m_fX, Quad.m_fY, Quad.m_fX + float(QuadSize), Quad.m_fY + float(QuadSize),
                             Materials[size_t(Quad.m_iMaterial)], uWhite);
        const double fSubmitted = ThreadNanoseconds();
        Batcher.End(Sink);
        const double fEnd = ThreadNanoseconds();
        fSubmitNs += fSubmitted - fStart;
        fReplayNs += fEnd - fSubmitted;
    }
    benchmark::DoNotOptimize(Sink.m_uDraws);
    ReportPerQuad(_State, fSubmitNs, fReplayNs);
}
} // namespace

BENCHMARK(FrontEnd)->ArgName("grouped")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrontEndFloor)->ArgName("grouped")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
