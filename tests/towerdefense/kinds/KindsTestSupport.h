#pragma once

// The bench of the tests of creeps, cows, shields, obstacles and portals: the
// actor tests' headless game with game parameters and resource paths, a
// field of 12 x 9 tiles of 77 whose paths and flags a test sets before the
// map is made, and helpers that put creeps and cows on it.
//
// The default field: the main entrance path runs from (0, 0) down to the
// middle of row 0 and along it to the centre of tile (0, 5), a grab point;
// tile (0, 6) is a pasture. The ToMainEntrance path is the same road back.

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/field/MapData.h"
#include "towerdefense/field/Pasture.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include <string>
#include <vector>

namespace KindsTest
{
// The centre of a tile of 77.
inline Maths::CFloat2 Centre(int _iRow, int _iColumn)
{
    return Maths::CFloat2(77.0f * float(_iColumn) + 38.5f, 77.0f * float(_iRow) + 38.5f);
}

// Whether the machine's current state is of the class.
template <class S> bool InState(const Base::CStateMachine* _pMachine)
{
    const Base::CState* pState = _pMachine ? _pMachine->GetCurrentState() : nullptr;
    return pState && pState->IsKindOf(S::StaticTypeId());
}

inline Maths::CLinearSpline Path(const std::vector<Maths::CFloat2>& _Keys)
{
    Maths::CLinearSpline spline;
    for (const Maths::CFloat2& vKey : _Keys)
        spline.AddKey(vKey);
    return spline;
}

// Records the actors an event of one actor pointer names, in order, under a
// name ("-" + name when it is one of a pair).
template <class A> struct CRecorder : Base::CEventSubscriber<void(A*)>
{
    CRecorder(std::vector<std::string>& _Log, std::string _strName)
        : m_Log(_Log), m_strName(std::move(_strName))
    {
    }
    void operator()(A* _pActor) override
    {
        m_Calls.push_back(_pActor);
        m_Log.push_back(m_strName);
    }
    std::vector<std::string>& m_Log;
    std::string m_strName;
    std::vector<A*> m_Calls;
};

class CKindsTest : public ActorTest::CActorTest
{
protected:
    void SetUp() override
    {
        CActorTest::SetUp();
        // Parameter 3: the shield's radius; 55 and 56: cow flight; 64: portal open time.
        std::vector<float> params(65, 1.0f);
        params[3] = 20.0f;
        params[64] = 5.0f;
        TestSupport::SetGameParams(*m_pGame, params);
        std::vector<std::string> paths(9, "Data\\Nothing.tvktemplate");
        paths[8] = "Data\\Shield.tvktemplate";
        TestSupport::SetGameResourcePaths(*m_pGame, paths);

        m_Data = Keep(TestSupport::MakeMapData(Manager(), "Data\\Kinds.tvkmap"));
        m_Data->SetMainEntrance(TD::CMapEntrance(), Path({Maths::CFloat2(0.0f, 0.0f),
                                                          Maths::CFloat2(0.0f, 38.5f), Centre(0, 5)}));
        m_Data->SetToMainEntranceSpline(
            Path({Centre(0, 5), Maths::CFloat2(0.0f, 38.5f), Maths::CFloat2(0.0f, 0.0f)}));
        m_Data->GetTile(0, 5)->AddFlag(TD::GetTileFlagGrabPoint());
        m_Data->GetTile(0, 6)->AddFlag(TD::GetTileFlagPasture());
    }

    void TearDown() override
    {
        DestroyMap();
        m_Data = Engine::CTypedResourceHandle<TD::CMapData>();
        CActorTest::TearDown();
    }

    // The map on the field as it is now (made once).
    TD::CMap& Field()
    {
        if (!m_pMap)
        {
            m_pLevel = std::make_unique<ActorTest::CTestLevel>();
            m_pLevel->Activate();
            m_pMap = new TD::CMap(m_Data, m_pLevel.get());
            m_pMap->Activate();
            m_pLevel->AddChild(m_pMap);
            m_pMap->BuildPastures();
        }
        return *m_pMap;
    }

    // A creep template of the kind: speed, life, threat, the animations (name,
    // length) and a skin.
    Engine::CTypedResourceHandle<TD::CCreepTemplate>
    CreepTemplate(const std::string& _strName, float _fSpeed = 100.0f, float _fLife = 10.0f,
                  float _fThreat = 2.0f, const std::vector<std::pair<std::string, float>>& _Animations = {},
                  const std::string& _strKind = "Grunt")
    {
        auto handle = Keep(
            Manager().GetResource<TD::CCreepTemplate>(Base::CString("Data\\" + _strName + ".tvktemplate")));
        if (handle->IsLoaded())
            return handle;
        handle->SetClassName(Base::CString(_strKind));
        handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\" + _strName + ".tvkskin",
                                                  Maths::CFloat2(20.0f, 40.0f)));
        TD::CCreepTemplate::SParams params;
        params.m_fSpeed = _fSpeed;
        params.m_fHitPoints = _fLife;
        params.m_fThreat = _fThreat;
        handle->SetParams(params);
        AddAnimations(*handle, _strName, _Animations);
        Manager().SetLoaded(handle);
        return handle;
    }

    Engine::CTypedResourceHandle<TD::CCowTemplate>
    CowTemplate(const std::vector<std::pair<std::string, float>>& _Animations = {})
    {
        auto handle = Keep(Manager().GetResource<TD::CCowTemplate>(Base::CString("Data\\Cow.tvktemplate")));
        if (handle->IsLoaded())
            return handle;
        handle->SetClassName(Base::CString("Cow"));
        handle->SetSkin(
            TestSupport::MakeSkinData(Manager(), "Data\\Cow.tvkskin", Maths::CFloat2(20.0f, 40.0f)));
        TD::CCowTemplate::SParams params;
        params.m_fSpeed = 50.0f;
        handle->SetParams(params);
        AddAnimations(*handle, "Cow", _Animations);
        Manager().SetLoaded(handle);
        return handle;
    }

    void AddAnimations(TD::CTDActorTemplate& _Template, const std::string& _strName,
                       const std::vector<std::pair<std::string, float>>& _Animations)
    {
        for (const auto& [strAnimation, fLength] : _Animations)
            _Template.AddAnimation(
                Base::CString(strAnimation),
                TestSupport::MakeAnimation(Manager(), "Data\\" + _strName + strAnimation + ".tvkanimation",
                                           fLength));
    }

    // A creep of the template put on the field's map at its entrance.
    TD::CCreep* PutCreep(const Engine::CResourceHandle& _Template, int32_t _iEntrance = -1)
    {
        TD::CCreep* pCreep = Base::DynamicCast<TD::CCreep>(Actors().CreateActor(_Template), false);
        EXPECT_NE(pCreep, nullptr);
        if (!pCreep)
            return nullptr;
        pCreep->Activate();
        pCreep->SetEntrance(_iEntrance);
        pCreep->SetMap(&Field());
        pCreep->ChangeToDefaultState();
        Field().AddChild(pCreep);
        return pCreep;
    }

    // A cow grazing on the pasture of the tile.
    TD::CCow* PutCow(int _iRow, int _iColumn)
    {
        TD::CCow* pCow = Base::DynamicCast<TD::CCow>(Actors().CreateActor(CowTemplate()), false);
        EXPECT_NE(pCow, nullptr);
        if (!pCow)
            return nullptr;
        pCow->Activate();
        pCow->SetPosition(Centre(_iRow, _iColumn));
        if (TD::CPasture* pPasture = Field().GetPastureAt(uint8_t(_iRow), uint8_t(_iColumn)))
        {
            pPasture->SetOccupant(pCow);
            pCow->SetPasture(pPasture);
        }
        pCow->SetMap(&Field());
        pCow->ChangeToDefaultState();
        Field().AddChild(pCow);
        return pCow;
    }

    // Runs frames of _fDt until the test holds (at most _iMax frames).
    template <class F> bool RunUntil(F&& _Test, float _fDt = 0.05f, int _iMax = 400)
    {
        for (int i = 0; i < _iMax; ++i)
        {
            if (_Test())
                return true;
            Frame(_fDt);
        }
        return _Test();
    }

    Engine::CTypedResourceHandle<TD::CMapData> m_Data;
};
} // namespace KindsTest
