#pragma once

// The bench of the tower, gear and deck-element tests, on the actor tests'
// headless game and map (12 x 9 tiles of 77): game parameters with usable
// values, tower templates made in memory with animations of given lengths,
// towers placed on tiles as the builder places them, and creeps whose threat
// and path distance the test sets and whose hits are counted.

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/towers/TowerStates.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KindTest
{
// The frame step of the kinds' tests.
constexpr float Dt = 0.125f;

// A creep standing where the test puts it, with a threat and a path distance
// and a speed that slowing modifiers change; it counts the damage it takes.
class CTestCreep : public TD::CCreep
{
    ZK_DECLARE_TYPE(CTestCreep, TD::CCreep)

    explicit CTestCreep(const CreepTemplateHandle& _Template) : TD::CCreep(_Template) {}

    // The slowing modifiers' target.
    float GetSpeed() const override { return m_fSpeed; }
    float GetBaseSpeed() const override { return 10.0f; }
    void SetSpeed(float _fSpeed) override { m_fSpeed = _fSpeed; }
    void ResetAlterableValues() override { m_fSpeed = 10.0f; }

    void TakeDamage(float _fAmount) override
    {
        m_fDamage += _fAmount;
        ++m_iHits;
    }
    void ChangeToDefaultState() override {}
    // The test files the creep where it wants it: neither joining the map nor
    // moving takes it onto a path or registers it.
    void OnAddedToMap() override {}
    void OnPositionChanged(const Maths::CFloat2&, const Maths::CFloat2&) override {}
    void Set(float _fThreat, float _fPathDistance)
    {
        SetThreat(_fThreat);
        SetPath(nullptr, _fPathDistance);
    }
    // A bubble without its actor.
    void SetShielded(bool _bShielded) { m_bTestShield = _bShielded; }
    bool HasShield() const override { return m_bTestShield; }

    float m_fDamage = 0.0f;
    int m_iHits = 0;
    float m_fSpeed = 10.0f;
    bool m_bTestShield = false;
};

class CKindTest : public ActorTest::CActorTest
{
protected:
    void SetUp() override
    {
        ActorTest::CActorTest::SetUp();
        m_Params.assign(64, 0.0f);
        m_Params[9] = 1.0f;   // zap time that overclocks
        m_Params[10] = 1.0f;  // zap time on the ice that breaks it
        m_Params[11] = 1.0f;  // dismantling time
        m_Params[12] = 10.0f; // frost exposure that shows the ice
        m_Params[13] = 20.0f; // frost exposure that freezes
        m_Params[14] = 0.5f;  // radiator frost rate
        m_Params[15] = 700.0f;
        m_Params[16] = 20.0f; // the cog counter
        m_Params[46] = 2.0f;  // sprinkler recovery factors
        m_Params[47] = 4.0f;
        ApplyParams();
        // The gear of the deck templates (path 7) made in memory; the ice
        // (path 9) only where a test gives it.
        m_GearTemplate = Keep(Manager().GetResource<TD::CGearTemplate>(Base::CString("Data\\Gear.tvkgeartemplate")));
        m_GearTemplate->SetClassName(Base::CString("Gear"));
        m_GearTemplate->SetSkin(
            Keep(TestSupport::MakeSkinData(Manager(), "Data\\Gear.tvkskin", Maths::CFloat2(0.0f, 10.0f))));
        Manager().SetLoaded(m_GearTemplate);
        m_Paths.assign(19, "Data\\Missing.tvkactortemplate");
        m_Paths[7] = "Data\\Gear.tvkgeartemplate";
        ApplyPaths();
    }

    void ApplyPaths() { TestSupport::SetGameResourcePaths(*m_pGame, m_Paths); }

    void TearDown() override
    {
        for (std::unique_ptr<CTestCreep>& pCreep : m_Creeps)
        {
            if (pCreep && m_pMap)
                m_pMap->UnregisterCreep(pCreep.get());
        }
        m_Creeps.clear();
        m_CreepTemplate = Engine::CTypedResourceHandle<TD::CCreepTemplate>();
        m_GearTemplate = Engine::CTypedResourceHandle<TD::CGearTemplate>();
        ActorTest::CActorTest::TearDown();
    }

    void ApplyParams() { TestSupport::SetGameParams(*m_pGame, m_Params); }

    using Animations = std::map<std::string, float>;

    // A loaded tower template of the factory row, the params and the
    // animations (name -> length in seconds).
    Engine::CTypedResourceHandle<TD::CTowerTemplate> TowerTemplate(const std::string& _strName,
                                                                   const std::string& _strClass,
                                                                   const TD::CTowerParams& _Params,
                                                                   const Animations& _Animations = {})
    {
        auto handle = Keep(Manager().GetResource<TD::CTowerTemplate>(Base::CString("Data\\" + _strName + ".tvktower")));
        handle->SetClassName(Base::CString(_strClass));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\" + _strName + ".tvkskin",
                                                       Maths::CFloat2(0.0f, 10.0f))));
        handle->SetParams(_Params);
        for (const auto& [strName, fLength] : _Animations)
            handle->AddAnimation(Base::CString(strName),
                                 Keep(TestSupport::MakeAnimation(Manager(), "Data\\" + _strName + strName + ".tvkanimation",
                                                                 fLength)));
        Manager().SetLoaded(handle);
        return handle;
    }

    static TD::CTowerParams Params(uint32_t _uRange, float _fShootingDelay, int32_t _iImpactPower = 10)
    {
        TD::CTowerParams params;
        params.SetRange(_uRange);
        params.SetShootingDelay(_fShootingDelay);
        params.SetImpactPower(_iImpactPower);
        params.SetOverclockDuration(1.0f);
        params.SetDownDuration(1.0f);
        return params;
    }

    // A tower of the template on the tile, as the builder places it: active,
    // a child of the map, on the map, in its setup state.
    template <class T = TD::CTower>
    T* PlaceTower(const Engine::CTypedResourceHandle<TD::CTowerTemplate>& _Template, uint8_t _uRow, uint8_t _uColumn)
    {
        TD::CTDActor* pActor = Actors().CreateActor(_Template);
        EXPECT_NE(pActor, nullptr);
        T* pTower = Base::DynamicCast<T>(pActor, true);
        pTower->Activate();
        Map().AddChild(pTower);
        pTower->SetPosition(Map().GetTileCenter(_uRow, _uColumn));
        pTower->SetMap(&Map());
        pTower->ChangeToDefaultState();
        return pTower;
    }

    // A creep registered on the tile, standing at its centre (or at _pAt); its
    // footprint is the 20 x 20 square from its position down and right.
    CTestCreep* PlaceCreep(float _fThreat, float _fPathDistance, uint8_t _uRow, uint8_t _uColumn,
                           const Maths::CFloat2* _pAt = nullptr)
    {
        return PlaceCreepAt(_fThreat, _fPathDistance, Map().GetTileCenter(_uRow, _uColumn), _pAt);
    }

    // A creep registered at _vRegistered (on the tiles its footprint covers
    // there), standing there or at _pAt.
    CTestCreep* PlaceCreepAt(float _fThreat, float _fPathDistance, const Maths::CFloat2& _vRegistered,
                             const Maths::CFloat2* _pAt = nullptr)
    {
        if (!m_CreepTemplate.IsValid())
        {
            m_CreepTemplate = Keep(Manager().GetResource<TD::CCreepTemplate>(Base::CString("Data\\Creep.tvktemplate")));
            m_CreepTemplate->SetClassName(Base::CString("TestCreep"));
            m_CreepTemplate->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Creep.tvkskin", Maths::CFloat2(0.0f, 10.0f)));
            Manager().SetLoaded(m_CreepTemplate);
            m_CreepTemplate->SetCollisionData(Keep(TestSupport::MakeCollisionData(
                Manager(), "Data\\Creep.tvk2dcollision", {Maths::CRect(0.0f, 10.0f, 20.0f, 30.0f)})));
        }
        auto pCreep = std::make_unique<CTestCreep>(m_CreepTemplate);
        pCreep->Activate();
        pCreep->SetPosition(_pAt ? *_pAt : _vRegistered);
        pCreep->SetMap(&Map());
        pCreep->Set(_fThreat, _fPathDistance);
        Map().RegisterCreep(pCreep.get(), _vRegistered);
        m_Creeps.push_back(std::move(pCreep));
        return m_Creeps.back().get();
    }

    // Takes the creep off the map (AlienDestroyed) and deletes it.
    void KillCreep(CTestCreep* _pCreep)
    {
        for (std::unique_ptr<CTestCreep>& pCreep : m_Creeps)
        {
            if (pCreep.get() == _pCreep)
            {
                Map().UnregisterCreep(_pCreep);
                pCreep.reset();
            }
        }
    }

    static Base::TypeId StateOf(const TD::CTDActor* _pActor)
    {
        const Base::CState* pState = _pActor->GetCurrentState();
        return pState ? pState->GetTypeId() : nullptr;
    }

    std::vector<float> m_Params;
    std::vector<std::string> m_Paths;
    Engine::CTypedResourceHandle<TD::CGearTemplate> m_GearTemplate;
    Engine::CTypedResourceHandle<TD::CCreepTemplate> m_CreepTemplate;
    std::vector<std::unique_ptr<CTestCreep>> m_Creeps;
};
} // namespace KindTest
