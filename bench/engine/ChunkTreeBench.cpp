// Writing and reading a binary chunk tree whose root holds 80,000 small
// chunks (as a large resource save does), in memory. Writing should take at
// most twice as long as reading.
//
//   build/release/bench/engine_bench --benchmark_filter=ChunkTree

#include "engine/resources/PvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr uint32_t ChunkCount = 80000;

void Fill(Engine::CPvkDocument& _Document, uint32_t _uCount)
{
    for (uint32_t i = 0; i < _uCount; ++i)
    {
        Engine::CPvkChunk* pChunk = _Document.GetRoot()->AddChild(Engine::MakeChunkId("STAT"));
        pChunk->GetWriter() << i << float(i) * 0.5f;
    }
}

void BM_ChunkTreeWrite(benchmark::State& _State)
{
    const uint32_t uCount = uint32_t(_State.range(0));
    Engine::CPvkDocument document;
    Fill(document, uCount);
    for (auto _ : _State)
    {
        Base::CBuffer buffer;
        {
            Base::CStreamWriter writer(buffer);
            document.Write(writer);
        }
        benchmark::DoNotOptimize(buffer.GetData());
    }
}
BENCHMARK(BM_ChunkTreeWrite)->ArgName("chunks")->Arg(ChunkCount)->Unit(benchmark::kMillisecond);

void BM_ChunkTreeRead(benchmark::State& _State)
{
    const uint32_t uCount = uint32_t(_State.range(0));
    Base::CBuffer buffer;
    {
        Engine::CPvkDocument document;
        Fill(document, uCount);
        Base::CStreamWriter writer(buffer);
        document.Write(writer);
    }
    for (auto _ : _State)
    {
        Engine::CPvkDocument document;
        Base::CStreamReader reader(buffer);
        document.Read(reader);
        benchmark::DoNotOptimize(document.GetRoot()->GetFirstChild());
    }
}
BENCHMARK(BM_ChunkTreeRead)->ArgName("chunks")->Arg(ChunkCount)->Unit(benchmark::kMillisecond);
} // namespace
