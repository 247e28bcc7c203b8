#pragma once

// The bench of the level flow tests: a headless game started without GUI,
// compiler or game scripts (unless a test asks for the full start-up), test
// kinds of cows, creeps, obstacles and towers that put themselves on the map,
// their factories, the 65 game parameters (Barney at 975, 118) and builders
// of maps, level data, waves and story lines in memory, and cinematics whose
// figure carries marker joints.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/MapData.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/TDLevelInfoData.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/ProgressionData.h"

#include "engine/animation/CompositeControllerData.h"
#include "engine/animation/Joint.h"
#include "engine/animation/RtcData.h"
#include "engine/animation/Skeleton.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace LevelTest
{
// Live counts of the test kinds (every test ends with none).
inline int& LiveActors()
{
    static int s_iLive = 0;
    return s_iLive;
}

class CTestCow : public TD::CCow
{
    ZK_DECLARE_TYPE(CTestCow, TD::CCow)

    explicit CTestCow(const TemplateHandle& _Template) : TD::CCow(_Template) { ++LiveActors(); }
    ~CTestCow() override
    {
        if (GetMap())
            GetMap()->UnregisterCow(this);
        --LiveActors();
    }
    void ChangeToDefaultState() override {}
    void OnAddedToMap() override { GetMap()->RegisterCow(this, GetPosition()); }
    void OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& _vNew) override
    {
        if (GetMap())
            GetMap()->RegisterCow(this, _vNew);
    }
    // Taken out of play: off the map and out of the level.
    void Abduct()
    {
        GetMap()->UnregisterCow(this);
        GetMap()->GetLevel()->RemoveCow(this);
    }
};

class CTestCreep : public TD::CCreep
{
    ZK_DECLARE_TYPE(CTestCreep, TD::CCreep)

    explicit CTestCreep(const TemplateHandle& _Template) : TD::CCreep(_Template) { ++LiveActors(); }
    ~CTestCreep() override
    {
        if (GetMap())
            GetMap()->UnregisterCreep(this);
        --LiveActors();
    }
    void ChangeToDefaultState() override { m_bInDefaultState = true; }
    void OnAddedToMap() override { GetMap()->RegisterCreep(this, GetPosition()); }
    // Dies or escapes: off the map (the assault destroys it).
    void Leave() { GetMap()->UnregisterCreep(this); }

    bool m_bInDefaultState = false;
};

class CTestObstacle : public TD::CObstacle
{
    ZK_DECLARE_TYPE(CTestObstacle, TD::CObstacle)

    explicit CTestObstacle(const TemplateHandle& _Template) : TD::CObstacle(_Template) { ++LiveActors(); }
    ~CTestObstacle() override { --LiveActors(); }
    void ChangeToDefaultState() override {}
};

class CTestTower : public TD::CTower
{
    ZK_DECLARE_TYPE(CTestTower, TD::CTower)

    explicit CTestTower(const TemplateHandle& _Template) : TD::CTower(_Template) { ++LiveActors(); }
    ~CTestTower() override
    {
        if (GetMap())
            GetMap()->UnregisterTower(this);
        --LiveActors();
    }
    void ChangeToDefaultState() override {}
    void OnAddedToMap() override { GetMap()->RegisterTower(this, GetPosition()); }
};

// A wave entry: time, entrance (-1 the main one).
struct SSpawn
{
    float m_fTime;
    int32_t m_iEntrance;
};

class CLevelFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LiveActors() = 0;
        m_pGame = TestSupport::CHeadlessGame::Create();
        if (m_bFullStartUp)
        {
            m_pGame->SetDataRoot(m_strDataRoot);
            m_pGame->UseFakeScripts().m_OnProgram = [this](TestSupport::CFakeScriptProgram& _Program)
            { OnProgram(_Program); };
            ASSERT_TRUE(m_pGame->InitFull());
        }
        else
            ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
        ASSERT_EQ(m_pGame->GetMainActor(), m_pGame->GetRootActor());
        TD::CTDActorManager& actors = *m_pGame->GetActorManager();
        actors.AddFactory(new TD::CTDActorFactoryOf<CTestCow, TD::CTDActorTemplate, TD::CCowTemplate>(
            Base::CCRCString("TestCow")));
        actors.AddFactory(new TD::CTDActorFactoryOf<CTestCreep, TD::CTDActorTemplate, TD::CCreepTemplate>(
            Base::CCRCString("TestCreep")));
        actors.AddFactory(new TD::CTDActorFactoryOf<CTestObstacle, TD::CTDActorTemplate, TD::CObstacleTemplate>(
            Base::CCRCString("TestObstacle")));
        actors.AddFactory(new TD::CTDActorFactoryOf<CTestTower, TD::CTDActorTemplate, TD::CTowerTemplate>(
            Base::CCRCString("TestTower")));
        if (!m_bFullStartUp)
        {
            std::vector<float> params(65, 1.0f);
            params[18] = 975.0f;
            params[19] = 118.0f;
            TestSupport::SetGameParams(*m_pGame, params);
        }
    }

    void TearDown() override
    {
        m_Handles.clear();
        m_pStoryLine.reset();
        TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
        EXPECT_EQ(LiveActors(), 0);
    }

    // Sees every program the fake compiler makes (full start-up only).
    virtual void OnProgram(TestSupport::CFakeScriptProgram& /*_Program*/) {}

    Engine::CResourceManager& Manager() const { return *m_pGame->GetResourceManager(); }
    TD::CTD& Game() const { return *m_pGame; }

    template <class T> Engine::CTypedResourceHandle<T> Keep(const Engine::CTypedResourceHandle<T>& _Handle)
    {
        m_Handles.push_back(_Handle);
        return _Handle;
    }

    // A loaded template of the class T with the class name.
    template <class T> Engine::CTypedResourceHandle<T> Template(const std::string& _strName, const std::string& _strClass)
    {
        auto handle = Keep(Manager().GetResource<T>(Base::CString(_strName)));
        handle->SetClassName(Base::CString(_strClass));
        Manager().SetLoaded(handle);
        return handle;
    }

    // A map of columns x rows tiles of 100 x 100 whose cells carry the flags
    // of the table ((row, column) -> flags).
    Engine::CTypedResourceHandle<TD::CMapData> Map(uint8_t _uColumns, uint8_t _uRows,
                                                   const std::map<std::pair<int, int>, std::vector<const TD::CTileFlag*>>& _Flags = {},
                                                   const std::string& _strName = "Data\\Test.tvkmap")
    {
        auto data = Keep(Manager().GetResource<TD::CMapData>(Base::CString(_strName)));
        data->SetLogicSize(_uRows, _uColumns);
        data->SetSize(Maths::CFloat2(100.0f * _uColumns, 100.0f * _uRows));
        for (uint8_t uRow = 0; uRow < _uRows; ++uRow)
            for (uint8_t uColumn = 0; uColumn < _uColumns; ++uColumn)
                data->CreateTile(uRow, uColumn);
        for (const auto& [cell, flags] : _Flags)
            for (const TD::CTileFlag* pFlag : flags)
                data->GetTile(uint8_t(cell.first), uint8_t(cell.second))->AddFlag(*pFlag);
        Manager().SetLoaded(data);
        return data;
    }

    // A wave of test creeps.
    TD::CCreepWaveInfo Wave(const std::vector<SSpawn>& _Spawns)
    {
        TD::CCreepWaveInfo wave;
        for (const SSpawn& spawn : _Spawns)
        {
            TD::CCreepWaveKey key;
            key.m_fTime = spawn.m_fTime;
            key.m_iEntrance = spawn.m_iEntrance;
            key.m_CreepTemplate = CreepTemplate();
            wave.AddEntry(key);
        }
        return wave;
    }

    Engine::CTypedResourceHandle<TD::CCreepTemplate> CreepTemplate()
    {
        return Template<TD::CCreepTemplate>("Data\\Grunt.tvkalientemplate", "TestCreep");
    }

    // Level data over the map with the cow and Barney templates, no script
    // project, the waves, loaded.
    Engine::CTypedResourceHandle<TD::CLevelData> LevelData(const Engine::CTypedResourceHandle<TD::CMapData>& _Map,
                                                           const std::vector<TD::CCreepWaveInfo>& _Waves = {},
                                                           const std::string& _strName = "Data\\Test.tvklevel")
    {
        auto data = Keep(Manager().GetResource<TD::CLevelData>(Base::CString(_strName)));
        data->SetMapData(_Map);
        data->SetCowTemplate(Template<TD::CCowTemplate>("Data\\Cow.tvkcowtemplate", "TestCow"));
        data->SetBarneyTemplate(Template<TD::CBarneyTemplate>("Data\\Barney.tvkbarneytemplate", "Barney"));
        for (const TD::CCreepWaveInfo& wave : _Waves)
            data->AddWave(wave);
        Manager().SetLoaded(data);
        return data;
    }

    // A story line whose steps are levels of the files (the first unlocked).
    TD::CLevelProgression& StoryLine(const std::vector<std::string>& _LevelFiles)
    {
        auto data = Keep(Manager().GetResource<Game::CProgressionData>(
            Base::CString("Data\\Story" + std::to_string(++m_iStories) + ".tvkprogression")));
        for (size_t i = 0; i < _LevelFiles.size(); ++i)
        {
            auto step = Keep(Manager().GetResource<TD::CTDLevelInfoData>(
                Base::CString("Data\\Step" + std::to_string(m_iStories) + "_" + std::to_string(i) + ".tvklevelinfo")));
            step->SetStepFileName(Base::CFileName(Base::CString(_LevelFiles[i])));
            Manager().SetLoaded(step);
            data->Add(Game::CProgressionData::StepHandle(step));
        }
        Manager().SetLoaded(data);
        TD::CLevelProgression& storyLine = *Game().GetStoryLine();
        storyLine.SetData(data);
        return storyLine;
    }

    // A loaded cinematic without scene whose figure has, below its root, a
    // joint "DUMMY_<index>" at each position of the table (index -> x, y).
    Engine::CTypedResourceHandle<Engine::CRtcData> Cinematic(const std::string& _strName,
                                                             const std::map<int, Maths::CFloat2>& _Markers)
    {
        auto figure = Keep(Manager().GetResource<Engine::CCompositeControllerData>(
            Base::CString("Data\\" + _strName + ".tvkcompositecontroller")));
        for (const auto& [iIndex, vPosition] : _Markers)
        {
            Engine::CJoint* pJoint = figure->GetSkeleton()->GetRoot()->AddNewChild();
            pJoint->SetName(Base::CHierarchicalName(Base::CString("DUMMY_" + std::to_string(iIndex))));
            pJoint->SetPosition(Maths::CFloat3(vPosition.x, vPosition.y, 0.0f));
        }
        Manager().SetLoaded(figure);
        auto rtc = Keep(Manager().GetResource<Engine::CRtcData>(Base::CString("Data\\" + _strName + ".tvkrtc")));
        rtc->SetCompositeController(figure);
        Manager().SetLoaded(rtc);
        return rtc;
    }

    // The level info of the story line's step.
    TD::CTDLevelInfo* Info(uint32_t _uIndex = 0) { return Game().GetStoryLine()->GetLevelInfo(_uIndex); }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    bool m_bFullStartUp = false;
    std::string m_strDataRoot;
    std::vector<Engine::CResourceHandle> m_Handles;
    std::unique_ptr<TD::CLevelProgression> m_pStoryLine;
    int m_iStories = 0;
};
} // namespace LevelTest
