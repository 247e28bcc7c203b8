#pragma once

// The bench of the skilled creep kinds, the boss, the machinist and the
// saboteur: the creep field of KindsTestSupport.h with the game parameters
// these kinds read, the shield, gear and ice templates, towers placed on
// tiles, portals, animations with a "DoEvent" mark, and a decoy stand-in
// (a deck object that creeps take for a cow).

#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"

namespace KindsTest
{
// A deck object that creeps take for a cow. It answers a grab by a boss by
// staying where it is and grabbable (as a decoy does while it plays its
// destruction), and counts what it is told.
class CTestDecoy : public TD::CDeckObject, public TD::ICreepObjective
{
    ZK_DECLARE_TYPE2(CTestDecoy, TD::CDeckObject, TD::ICreepObjective)

    using TD::CDeckObject::CDeckObject;
    // Its carrier forgets it, as every objective's does.
    ~CTestDecoy() override
    {
        if (m_pCarrier)
            m_pCarrier->ForgetObjective(this);
    }

    bool CanGenerateCog() const override
    {
        ++m_iRefundAsked;
        return false;
    }
    uint32_t GetPriority() const override { return 2; }
    void OnAbducted() override { m_pCarrier = nullptr; }
    bool IsAbducted() const override { return false; }
    void OnGrabbed(TD::CCreep* _pCreep) override { m_pCarrier = _pCreep; }
    void OnGrabbedAt(TD::CCreep* /*_pCreep*/, int32_t /*_iPosition*/) override { ++m_iGrabbedAt; }
    void OnReleased() override { m_pCarrier = nullptr; }
    void OnTeleportIn() override {}
    void OnTeleportOut() override {}
    void MoveAlongPath(float /*_fDistance*/) override {}
    void SetPathDistance(float /*_fDistance*/) override {}

    mutable int m_iRefundAsked = 0;
    int m_iGrabbedAt = 0;
};

class CCreepKindsTest : public CKindsTest
{
protected:
    void SetUp() override
    {
        CKindsTest::SetUp();
        m_Params.assign(65, 1.0f);
        m_Params[0] = 8.0f;   // shield skill cooldown
        m_Params[1] = 1.5f;   // shield skill radius
        m_Params[2] = 4.0f;   // shield duration
        m_Params[3] = 20.0f;  // shield hit radius
        m_Params[4] = 10.0f;  // riff cooldown
        m_Params[5] = 2.0f;   // riff radius
        m_Params[6] = 60.0f;  // berserk life
        m_Params[7] = 1.6f;   // berserk speed
        m_Params[8] = 1.5f;   // clown radius
        m_Params[11] = 1.0f;  // dismantling time
        m_Params[22] = 1.5f;  // uncovered incognito's speed
        m_Params[28] = 1.5f;  // vacuum radius
        m_Params[44] = 12.0f; // freeze cooldown
        m_Params[45] = 1.5f;  // freeze radius
        m_Params[57] = 1.0f;  // machinist radius
        m_Params[61] = 50.0f; // boss hit cap
        m_Params[64] = 100.0f;
        ApplyParams();

        auto gear = Keep(Manager().GetResource<TD::CGearTemplate>(Base::CString("Data\\Gear.tvkgeartemplate")));
        gear->SetClassName(Base::CString("Gear"));
        gear->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Gear.tvkskin", Maths::CFloat2(0.0f, 10.0f)));
        Manager().SetLoaded(gear);
        Template("Data\\Ice.tvkactortemplate");
        auto shield = Keep(Manager().GetResource<TD::CTDActorTemplate>(Base::CString("Data\\Shield.tvktemplate")));
        shield->SetClassName(Base::CString("Shield"));
        shield->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Shield.tvkskin", Maths::CFloat2(20.0f, 20.0f)));
        Manager().SetLoaded(shield);
        std::vector<std::string> paths(19, "Data\\Nothing.tvktemplate");
        paths[7] = "Data\\Gear.tvkgeartemplate";
        paths[8] = "Data\\Shield.tvktemplate";
        paths[9] = "Data\\Ice.tvkactortemplate";
        TestSupport::SetGameResourcePaths(*m_pGame, paths);
    }

    void ApplyParams() { TestSupport::SetGameParams(*m_pGame, m_Params); }

    // A creep template with a "Skill" animation of the length whose
    // "DoEvent" comes at _fEventAt (none when negative).
    Engine::CTypedResourceHandle<TD::CCreepTemplate>
    SkillTemplate(const std::string& _strName, const std::string& _strKind, float _fSkillLength,
                  float _fEventAt, float _fSpeed = 100.0f)
    {
        auto handle = CreepTemplate(_strName, _fSpeed, 10.0f, 2.0f, {}, _strKind);
        std::vector<Engine::CAnimationMessage> messages;
        if (_fEventAt >= 0.0f)
            messages.push_back(TestSupport::MakeMessage(_fEventAt, 5, {}));
        handle->AddAnimation(Base::CString("Skill"),
                             Keep(TestSupport::MakeAnimation(Manager(), "Data\\" + _strName + "Skill.tvkanimation",
                                                             _fSkillLength, messages)));
        return handle;
    }

    // A cannon that never fires, on the tile, as the builder places it.
    TD::CTower* PutTower(uint8_t _uRow, uint8_t _uColumn)
    {
        auto handle = Keep(Manager().GetResource<TD::CTowerTemplate>(Base::CString("Data\\Cannon.tvktower")));
        if (!handle->IsLoaded())
        {
            handle->SetClassName(Base::CString("CannonTower"));
            handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Cannon.tvkskin", Maths::CFloat2(0.0f, 10.0f)));
            TD::CTowerParams params;
            params.SetRange(0);
            params.SetShootingDelay(1000.0f);
            params.SetOverclockDuration(100.0f);
            params.SetDownDuration(1.0f);
            handle->SetParams(params);
            Manager().SetLoaded(handle);
        }
        auto* pTower = Base::DynamicCast<TD::CTower>(Actors().CreateActor(handle), true);
        pTower->Activate();
        Field().AddChild(pTower);
        pTower->SetPosition(Field().GetTileCenter(_uRow, _uColumn));
        pTower->SetMap(&Field());
        pTower->ChangeToDefaultState();
        return pTower;
    }

    // A portal on the tile (flagged "PortalDummy" here), open or closed.
    TD::CPortal* PutPortal(uint8_t _uRow, uint8_t _uColumn, bool _bOpen)
    {
        m_Data->GetTile(_uRow, _uColumn)->AddFlag(TD::GetTileFlagPortalDummy());
        auto handle = Keep(Manager().GetResource<TD::CObstacleTemplate>(Base::CString("Data\\Portal.tvktemplate")));
        if (!handle->IsLoaded())
        {
            handle->SetClassName(Base::CString("Portal"));
            Manager().SetLoaded(handle);
        }
        auto* pPortal = Base::DynamicCast<TD::CPortal>(Actors().CreateActor(handle), true);
        pPortal->Activate();
        pPortal->SetPosition(Centre(_uRow, _uColumn));
        pPortal->SetMap(&Field());
        pPortal->ChangeToDefaultState();
        Field().AddChild(pPortal);
        if (_bOpen)
            pPortal->Open();
        return pPortal;
    }

    // A decoy stand-in placed at the centre of the tile.
    CTestDecoy* PutDecoy(uint8_t _uRow, uint8_t _uColumn)
    {
        auto handle =
            Keep(Manager().GetResource<TD::CDeckObjectTemplate>(Base::CString("Data\\Decoy.tvkobjecttemplate")));
        if (!handle->IsLoaded())
        {
            handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Decoy.tvkskin", Maths::CFloat2(0.0f, 10.0f)));
            Manager().SetLoaded(handle);
        }
        auto* pDecoy = new CTestDecoy(handle);
        pDecoy->Activate();
        Field().AddChild(pDecoy);
        pDecoy->SetPosition(Centre(_uRow, _uColumn));
        pDecoy->SetMap(&Field());
        pDecoy->ChangeToDefaultState();
        return pDecoy;
    }

    std::vector<float> m_Params;
};
} // namespace KindsTest
