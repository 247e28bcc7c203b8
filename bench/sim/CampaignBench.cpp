// The campaign's levels on the built content (the release build's Data), in
// the harness's full start-up:
//
// - BM_LevelLoad/<n>: from SetCurrentLevel to the level's LevelStarted (its
//   files and everything they name loaded, the set-up done) for the n-th
//   level of the campaign (0-4 the story, 5-6 the challenges); the level is
//   ended and its resources let go between iterations (not measured);
// - BM_BarneyIdle: one Update of Barney's scripted idle state ("BarneyIdle"
//   of the level library) on the first level's Barney, through the script
//   API; the level is set up but not started;
// - BM_GarbageStepInLevel: the script engine's collection step of a frame
//   (the compiler's CollectGarbageStep, timed by itself) while the first
//   level plays on its own from its set-up, one iteration a frame: its mean
//   and, as counters, its median, 99th percentile and largest, the frames
//   over 0.2 ms and the frames the level was on (the step is timed by the
//   clock: a loaded machine that takes the core away inflates the largest).
//
// Run them on one core, from the release build (its content target built):
//
//   taskset -c 0 nice build/release/bench/level_bench
//       --benchmark_filter='LevelLoad|BarneyIdle|GarbageStep' --benchmark_repetitions=5
//
// Goals: a level's load at most 0.5 s, an Update of BarneyIdle at most 2 us,
// the collection step at most 0.2 ms a frame.

#include "bench/BenchTime.h"
#include "tests/sim/LevelSim.h"

#include "tests/support/CheckFailure.h"

#include "towerdefense/actors/TDActorScriptedState.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "scripting/AngelScriptCompiler.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/State.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The built content: the build folder holding Data (the benchmark runs from
// build/<preset>/bench).
std::string ContentRoot()
{
#ifdef QM_CONTENT_DIR
    // The build folder this benchmark was built in (the smoke run starts in
    // the source folder).
    if (fs::exists(fs::path(QM_CONTENT_DIR) / "Data" / "MasterFile.pvkmasterfile"))
        return QM_CONTENT_DIR;
#endif
    for (fs::path folder = fs::current_path(); !folder.empty(); folder = folder.parent_path())
    {
        if (fs::exists(folder / "Data" / "MasterFile.pvkmasterfile"))
            return folder.string();
        if (folder == folder.parent_path())
            break;
    }
    return fs::current_path().string();
}

class CCampaign
{
public:
    CCampaign()
    {
        m_UserFolder = fs::temp_directory_path() / ("quillmoor-bench-" + std::to_string(getpid()));
        m_pSim = std::make_unique<Sim::CLevelSim>(
            Sim::CLevelSim::SFullStartUp{ContentRoot(), m_UserFolder.string(), Sim::DefaultSeed});
    }
    ~CCampaign()
    {
        m_pSim.reset();
        std::error_code ignored;
        fs::remove_all(m_UserFolder, ignored);
    }

    Sim::CLevelSim& Sim() { return *m_pSim; }

    // The level of the index, or null when the campaign has none there. A
    // challenge category's levels come once its own file has loaded, some
    // frames after the menus' loads: they are waited for.
    TD::CTDLevelInfo* Info(int _iIndex)
    {
        TD::CTD& game = m_pSim->Game();
        if (_iIndex < 5)
            return game.GetStoryLine() ? game.GetStoryLine()->GetLevelInfo(uint32_t(_iIndex)) : nullptr;
        TD::CChallengeCategories* pCategories = game.GetChallengeCategories();
        if (!pCategories || pCategories->GetCategories().empty())
            return nullptr;
        TD::CLevelProgression* pCategory = pCategories->GetCategories().begin()->second;
        const uint32_t uIndex = uint32_t(_iIndex - 5);
        const auto loaded = [&]
        {
            return pCategory->GetCount() > uIndex || !pCategory->GetData().IsValid() ||
                   pCategory->GetData()->IsLoaded();
        };
        if (!m_pSim->RunUntil(loaded, 30.0f))
            return nullptr;
        return uIndex < pCategory->GetCount() ? pCategory->GetLevelInfo(uIndex) : nullptr;
    }

    // Steps until the level has been set up (LevelStarted); false at the limit.
    bool SetUp(TD::CTDLevelInfo& _Info)
    {
        const int iStarted = m_pSim->GetLog().Count("LevelStarted");
        m_pSim->Game().SetCurrentLevel(&_Info);
        return m_pSim->RunUntil([&] { return m_pSim->GetLog().Count("LevelStarted") > iStarted; }, 30.0f);
    }

    bool EndLevel()
    {
        m_pSim->Game().EndCurrentLevel();
        return m_pSim->RunUntil([&] { return m_pSim->GetLevel() == nullptr; }, 5.0f);
    }

private:
    fs::path m_UserFolder;
    std::unique_ptr<Sim::CLevelSim> m_pSim;
};

void BM_LevelLoad(benchmark::State& _State)
{
    CCampaign campaign;
    if (!campaign.Sim().IsReady())
    {
        _State.SkipWithError("the game did not start on the built content");
        return;
    }
    // The menus' own loads are over.
    campaign.Sim().Steps(120);
    TD::CTDLevelInfo* pInfo = campaign.Info(int(_State.range(0)));
    if (!pInfo)
    {
        _State.SkipWithError("no such level");
        return;
    }
    for (auto _ : _State)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool bSetUp = campaign.SetUp(*pInfo);
        const auto end = std::chrono::steady_clock::now();
        _State.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!bSetUp || !campaign.EndLevel())
        {
            _State.SkipWithError("the level did not set up or end");
            return;
        }
        // What the level loaded goes with it.
        campaign.Sim().Steps(2);
    }
}
BENCHMARK(BM_LevelLoad)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Iterations(Bench::IsSmoke() ? 1 : 5)
    ->Unit(benchmark::kMillisecond);

void BM_BarneyIdle(benchmark::State& _State)
{
    CCampaign campaign;
    if (campaign.Sim().IsReady())
        // The menus' own loads are over first, as for the loads above (a
        // level asked for earlier does not set up).
        campaign.Sim().Steps(120);
    TD::CTDLevelInfo* pInfo = campaign.Sim().IsReady() ? campaign.Info(0) : nullptr;
    if (!pInfo || !campaign.SetUp(*pInfo))
    {
        _State.SkipWithError("the first level did not set up");
        return;
    }
    // The program runs main and puts Barney in his idle state.
    campaign.Sim().Steps(64);
    TD::CLevel* pLevel = campaign.Sim().GetLevel();
    TD::CBarney* pBarney = pLevel ? pLevel->GetBarney() : nullptr;
    Base::CState* pState = pBarney ? pBarney->GetCurrentState() : nullptr;
    const auto* pScripted = dynamic_cast<const TD::CTDActorScriptedState*>(pState);
    if (!pScripted || pScripted->GetClassName() != "BarneyIdle")
    {
        _State.SkipWithError("Barney is not in the library's BarneyIdle");
        return;
    }
    for (auto _ : _State)
        benchmark::DoNotOptimize(pState->Update(Sim::StepTime));
    _State.SetLabel("per Update");
}
BENCHMARK(BM_BarneyIdle)->Unit(benchmark::kMicrosecond);

void BM_GarbageStepInLevel(benchmark::State& _State)
{
    CCampaign campaign;
    if (campaign.Sim().IsReady())
        campaign.Sim().Steps(120);
    TD::CTDLevelInfo* pInfo = campaign.Sim().IsReady() ? campaign.Info(0) : nullptr;
    auto* pCompiler = dynamic_cast<Scripting::CAngelScriptCompiler*>(campaign.Sim().Game().GetScriptCompiler());
    if (!pInfo || !pCompiler || !campaign.SetUp(*pInfo))
    {
        _State.SkipWithError("the first level did not set up");
        return;
    }
    std::vector<uint64_t> steps;
    int iInLevel = 0;
    for (auto _ : _State)
    {
        campaign.Sim().Step();
        const uint64_t uStep = pCompiler->GetLastGarbageStepTime();
        _State.SetIterationTime(double(uStep) * 1e-6);
        steps.push_back(uStep);
        iInLevel += campaign.Sim().GetLevel() ? 1 : 0;
    }
    if (steps.empty())
        return;
    std::sort(steps.begin(), steps.end());
    const auto Share = [&](double _dShare) { return double(steps[size_t(_dShare * double(steps.size() - 1))]); };
    _State.counters["median_us"] = Share(0.5);
    _State.counters["p99_us"] = Share(0.99);
    _State.counters["largest_us"] = double(steps.back());
    _State.counters["frames_over_200us"] =
        double(steps.end() - std::upper_bound(steps.begin(), steps.end(), uint64_t(200)));
    _State.counters["frames_in_level"] = iInLevel;
    _State.SetLabel("per frame");
}
// Two minutes of play.
BENCHMARK(BM_GarbageStepInLevel)
    ->UseManualTime()
    ->Iterations(Bench::IsSmoke() ? 64 : 64 * 120)
    ->Unit(benchmark::kMicrosecond);
} // namespace
