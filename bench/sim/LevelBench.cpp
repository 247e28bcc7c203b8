// The frame time of a level under load: a 20 x 15 field of 77-unit tiles with
// a winding main path over most rows, 100 cannons on "Tower" tiles beside it,
// one cow on a pasture no creep reaches, and one wave whose only entry comes
// at 10,000 s (the assault stays open). The creeps are added as a wave adds
// them and spread evenly along the path; they are too tough to die and too
// slow to reach the path's end while measured. One iteration is one frame's
// Update(1/64) after 64 warm-up steps; the map's draw pass into the null
// renderer is measured on its own. Growth stays linear when t(10,000) is at
// most 11 x t(1,000). Run it on one core, the sizes interleaved:
//
//   taskset -c 2 build/release/bench/level_bench --benchmark_filter=LevelFrame
//       --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true

#include "bench/BenchTime.h"

#include "tests/sim/LevelSim.h"

#include "tests/support/ActorBuilders.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/MapEntrance.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/CreepWaveInfo.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/level/CreepAssault.h"

#include "engine/render/Renderer.h"

#include "foundation/Spline.h"

#include <algorithm>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int Columns = 20;
constexpr int Rows = 15;
constexpr float Tile = 77.0f;
constexpr int TowerCount = 100;

Maths::CFloat2 Centre(int _iRow, int _iColumn)
{
    return Maths::CFloat2((float(_iColumn) + 0.5f) * Tile, (float(_iRow) + 0.5f) * Tile);
}

// The field and its level, in the harness's game.
class CField
{
public:
    template <class T> using Handle = Engine::CTypedResourceHandle<T>;

    explicit CField(Engine::CResourceManager& _Manager) : m_Manager(_Manager)
    {
        auto white = Keep(Sim::MakeWhiteMaterial(_Manager, "Data\\Bench\\White.tvkmaterial"));
        auto skin = Keep(Sim::MakeBodySkin(_Manager, "Data\\Bench\\Body.tvkskin", white));
        auto collision = Keep(TestSupport::MakeCollisionData(_Manager, "Data\\Bench\\Body.tvk2dcollision",
                                                             {Maths::CRect(4.0f, 4.0f, 36.0f, 36.0f)}));
        const auto dress = [&](const auto& _Template, const char* _pClass)
        {
            _Template->SetClassName(Base::CString(_pClass));
            _Template->SetSkin(skin);
            _Template->SetCollisionData(collision);
            _Manager.SetLoaded(_Template);
        };

        // The path: along the odd rows, alternately left to right and back,
        // joined at the ends through the even row between them.
        auto map = Keep(_Manager.GetResource<TD::CMapData>(Base::CString("Data\\Bench\\Field.tvkmap")));
        map->SetLogicSize(Rows, Columns);
        map->SetSize(Maths::CFloat2(Columns * Tile, Rows * Tile));
        map->SetBackground(white);
        for (int iRow = 0; iRow < Rows; ++iRow)
            for (int iColumn = 0; iColumn < Columns; ++iColumn)
                map->CreateTile(uint8_t(iRow), uint8_t(iColumn));
        const auto flag = [&](int _iRow, int _iColumn, const TD::CTileFlag& _Flag)
        { map->GetTile(uint8_t(_iRow), uint8_t(_iColumn))->AddFlag(_Flag); };
        Maths::CLinearSpline path;
        std::vector<std::vector<bool>> onPath(Rows, std::vector<bool>(Columns, false));
        bool bRight = true;
        for (int iRow = 1; iRow < Rows - 1; iRow += 2)
        {
            const int iFrom = bRight ? 0 : Columns - 2;
            const int iTo = bRight ? Columns - 2 : 0;
            path.AddKey(Centre(iRow, iFrom));
            path.AddKey(Centre(iRow, iTo));
            for (int iColumn = std::min(iFrom, iTo); iColumn <= std::max(iFrom, iTo); ++iColumn)
                onPath[iRow][iColumn] = true;
            if (iRow + 2 < Rows - 1)
                onPath[iRow + 1][iTo] = true;
            bRight = !bRight;
        }
        for (int iRow = 0; iRow < Rows; ++iRow)
            for (int iColumn = 0; iColumn < Columns; ++iColumn)
                if (onPath[iRow][iColumn])
                    flag(iRow, iColumn, TD::GetTileFlagPath());
        flag(1, 0, TD::GetTileFlagMainEntrance());
        TD::CMapEntrance entrance;
        entrance.SetTile(map->GetTile(1, 0));
        entrance.SetCoordinates(1, 0, Columns);
        entrance.SetPosition(Centre(1, 0));
        map->SetMainEntrance(entrance, path);
        Maths::CLinearSpline back;
        for (int i = int(path.GetKeyCount()) - 1; i >= 0; --i)
            back.AddKey(path.GetKey(uint32_t(i)));
        map->SetToMainEntranceSpline(back);
        // Towers beside the path, on the even rows.
        int iTowers = 0;
        for (int iRow = 0; iRow < Rows && iTowers < TowerCount; iRow += 2)
            for (int iColumn = 0; iColumn < Columns - 1 && iTowers < TowerCount; ++iColumn)
                if (!onPath[iRow][iColumn])
                {
                    flag(iRow, iColumn, TD::GetTileFlagBuildable());
                    flag(iRow, iColumn, TD::GetTileFlagTower());
                    ++iTowers;
                }
        // The cow's pasture, in the last column, away from the path.
        flag(Rows - 1, Columns - 1, TD::GetTileFlagPasture());
        flag(Rows - 1, Columns - 1, TD::GetTileFlagCowSpawn());
        _Manager.SetLoaded(map);

        auto cow = Keep(_Manager.GetResource<TD::CCowTemplate>(Base::CString("Data\\Bench\\Cow.tvkcowtemplate")));
        cow->SetParams(TD::CCowTemplate::SParams{1.0f});
        dress(cow, "Cow");
        auto barney =
            Keep(_Manager.GetResource<TD::CBarneyTemplate>(Base::CString("Data\\Bench\\Barney.tvkbarneytemplate")));
        dress(barney, "Barney");
        auto gear = Keep(_Manager.GetResource<TD::CGearTemplate>(Base::CString(Sim::CFarm::GearTemplateName)));
        dress(gear, "Gear");
        m_Creep = Keep(_Manager.GetResource<TD::CCreepTemplate>(Base::CString("Data\\Bench\\Grunt.tvkalientemplate")));
        TD::CCreepTemplate::SParams creep;
        creep.m_fSpeed = 0.01f;
        creep.m_fHitPoints = 1.0e9f;
        creep.m_fThreat = 1.0f;
        m_Creep->SetParams(creep);
        dress(m_Creep, "Grunt");
        auto tower = Keep(_Manager.GetResource<TD::CTowerTemplate>(Base::CString("Data\\Bench\\Cannon.tvktowertemplate")));
        TD::CTowerParams towerParams;
        towerParams.SetImpactPower(1);
        towerParams.SetRange(2);
        towerParams.SetShootingDelay(0.5f);
        tower->SetParams(towerParams);
        dress(tower, "CannonTower");

        auto level = Keep(_Manager.GetResource<TD::CLevelData>(Base::CString("Data\\Bench\\Field.tvklevel")));
        level->SetMapData(map);
        level->SetCowTemplate(cow);
        level->SetBarneyTemplate(barney);
        level->SetTowerTemplate(tower);
        level->SetStartingCogsCount(10);
        TD::CCreepWaveInfo wave;
        TD::CCreepWaveKey key;
        key.m_fTime = 10000.0f;
        key.m_CreepTemplate = m_Creep;
        wave.AddEntry(key);
        level->AddWave(wave);
        _Manager.SetLoaded(level);

        auto info = Keep(_Manager.GetResource<TD::CTDLevelInfoData>(Base::CString("Data\\Bench\\Field.tvklevelinfo")));
        info->SetStepFileName(Base::CFileName(Base::CString("Data\\Bench\\Field.tvklevel")));
        _Manager.SetLoaded(info);
        m_pInfo = std::make_unique<TD::CTDLevelInfo>(info);
    }

    template <class T> Handle<T> Keep(const Handle<T>& _Handle)
    {
        m_Handles.push_back(_Handle);
        return _Handle;
    }

    Engine::CResourceManager& m_Manager;
    std::vector<Engine::CResourceHandle> m_Handles;
    Handle<TD::CCreepTemplate> m_Creep;
    std::unique_ptr<TD::CTDLevelInfo> m_pInfo;
};

// The harness with the field started and the creeps on it.
struct SLoadedLevel
{
    std::unique_ptr<Sim::CLevelSim> m_pSim;
    std::unique_ptr<CField> m_pField;
    std::string m_strError;

    explicit SLoadedLevel(int _iCreeps)
    {
        m_pSim = std::make_unique<Sim::CLevelSim>();
        if (!m_pSim->IsReady())
        {
            m_strError = "the headless game did not start";
            return;
        }
        for (const char* pKind : {"Grunt", "Cow", "CannonTower"})
            if (!m_pSim->HasActorKind(pKind))
            {
                m_strError = std::string("waits for the actor kind ") + pKind;
                return;
            }
        m_pField = std::make_unique<CField>(m_pSim->Manager());
        if (!m_pSim->StartLevel(*m_pField->m_pInfo))
        {
            m_strError = "the level did not start";
            return;
        }
        m_pSim->Steps(2);
        TD::CLevel* pLevel = m_pSim->GetLevel();
        TD::CCreepAssault* pAssault = pLevel->GetCurrentAssault();
        if (!pAssault)
        {
            m_strError = "no assault";
            return;
        }
        // As a wave adds them, spread along the path.
        TD::CTDActorManager& actors = *m_pSim->Game().GetActorManager();
        // The map's own path: a creep walks on from the distance it is given.
        const Maths::CLinearSpline& path = pLevel->GetMap()->GetEntrance(-1);
        const float fLength = path.GetLength();
        for (int i = 0; i < _iCreeps; ++i)
        {
            TD::CCreep* pCreep = actors.CreateActorOf<TD::CCreep>(m_pField->m_Creep);
            pCreep->SetEntrance(-1);
            pCreep->SetMap(pLevel->GetMap());
            pCreep->Activate();
            pCreep->ChangeToDefaultState();
            pCreep->SetPath(&path, fLength * (float(i) + 0.5f) / float(_iCreeps));
            pAssault->AddCreep(pCreep);
            pLevel->AddChild(pCreep);
        }
        m_pSim->Steps(64);
        if (pAssault->GetLivingCreeps().size() != size_t(_iCreeps))
            m_strError = "creeps died or left while warming up";
    }

    // The level goes first: ending it steps the game, whose statistics add to
    // the play time of the field's level info. Then the field's resources go,
    // and the harness last, which checks that every resource was released.
    ~SLoadedLevel()
    {
        if (m_pSim)
            m_pSim->EndLevel();
        m_pField.reset();
        m_pSim.reset();
    }
};

void BM_LevelFrame(benchmark::State& _State)
{
    SLoadedLevel level(int(_State.range(0)));
    if (!level.m_strError.empty())
    {
        _State.SkipWithError(level.m_strError.c_str());
        return;
    }
    for (auto _ : _State)
        level.m_pSim->Game().Update(Sim::StepTime);
    _State.counters["creeps"] = double(_State.range(0));
}
// The smoke pass plays the smallest field only.
void LevelSizes(benchmark::internal::Benchmark* _pBenchmark)
{
    for (int iCreeps : {100, 1000, 5000, 10000})
        if (!Bench::IsSmoke() || iCreeps == 100)
            _pBenchmark->Arg(iCreeps);
}
BENCHMARK(BM_LevelFrame)->Apply(LevelSizes)->Unit(benchmark::kMillisecond);

void BM_MapDrawPass(benchmark::State& _State)
{
    SLoadedLevel level(int(_State.range(0)));
    if (!level.m_strError.empty())
    {
        _State.SkipWithError(level.m_strError.c_str());
        return;
    }
    Engine::CRenderer& renderer = *level.m_pSim->Game().GetRenderer();
    TD::CMap& map = *level.m_pSim->GetMap();
    for (auto _ : _State)
    {
        renderer.Clear(renderer.GetViewport());
        renderer.BeginScene(renderer.GetViewport());
        map.Render(renderer);
        renderer.EndScene();
    }
}
BENCHMARK(BM_MapDrawPass)->Arg(Bench::IsSmoke() ? 100 : 1000)->Unit(benchmark::kMillisecond);
} // namespace
