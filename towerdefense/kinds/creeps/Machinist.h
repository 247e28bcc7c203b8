#pragma once

// TD::CMachinist: the creep kind "Machinist". While its skill is on it walks
// towards the pastures with a field of game parameter 57 tiles around it:
// every creep in the field that carries a cow escapes with it at once, and
// while such carriers are near the machinist stands and plays "DespawnAlien".
// At the end of its path or at an open portal that leads further along its
// way it switches the skill off; through the portal it comes out at the
// portal tile nearest the end of its way (CCreep::FindPortalWayOut) and
// starts again. In its own states it takes no cow; at the end of its path
// it goes on as a plain creep.
//
//   StartSkill    "StartSkill", skill on; after L: GoToPastures
//   GoToPastures  "WalkSkill"; dead: Die; end of path or open portal:
//                 EndSkill; carriers near: DespawnAlien; else walk
//   DespawnAlien  "DespawnAlien", standing; after L: again while carriers are
//                 near, else GoToPastures
//   EndSkill      "EndSkill"; after L: skill off; at an open portal:
//                 TeleportIn; at the end of the path: the creep's GoToCow;
//                 neither: it stands
//   TeleportIn    "TeleportIn"; after L: TeleportOut
//   TeleportOut   "TeleportOut", out at the other portal; after L:
//                 StartSkill; leaving restarts the portal cooldown

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"

namespace TD
{
class CMachinist : public CCreep
{
    ZK_DECLARE_TYPE(CMachinist, CCreep)

    explicit CMachinist(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CMachinist() override = default;

    // The creep's; then, with the skill on, the carriers in the field are
    // sent off and counted.
    bool Update(float _fDt) override;
    // Threat := Threat; the start-skill state.
    void ResumeGoToCow() override;
    // Every creep's names and its own states'.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    bool IsSkillOn() const { return m_bSkillOn; }
    void SetSkillOn(bool _bOn) { m_bSkillOn = _bOn; }
    bool AreCarriersNear() const { return m_bCarriersNear; }

private:
    bool m_bSkillOn = false;
    bool m_bCarriersNear = false;
};

class CMachinistStateParams : public CCreepStateParams
{
    ZK_DECLARE_TYPE(CMachinistStateParams, CCreepStateParams)

    explicit CMachinistStateParams(CMachinist* _pMachinist = nullptr)
        : CCreepStateParams(_pMachinist), m_pMachinist(_pMachinist)
    {
    }
    ~CMachinistStateParams() override = default;

    CMachinist* m_pMachinist = nullptr;
};

class CMachinistState : public CCreepState
{
    ZK_DECLARE_TYPE(CMachinistState, CCreepState)

    // The creep state's Init; the parameters must be machinist parameters.
    bool Init(const Base::CStateParams* _pParams) override;
    CMachinist* GetMachinist() const { return m_pMachinist; }

protected:
    template <class T> void ChangeToMachinist()
    {
        m_pMachinist->template ChangeState<T>(CMachinistStateParams(m_pMachinist));
    }

    CMachinist* m_pMachinist = nullptr;
};

class CMachinistStartSkillState : public CMachinistState
{
    ZK_DECLARE_TYPE(CMachinistStartSkillState, CMachinistState)
    const char* GetAnimationName() const override { return "StartSkill"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CMachinistGoToPasturesState : public CMachinistState
{
    ZK_DECLARE_TYPE(CMachinistGoToPasturesState, CMachinistState)
    const char* GetAnimationName() const override { return "WalkSkill"; }
    bool Update(float _fDt) override;
};

class CMachinistDespawnAlien : public CMachinistState
{
    ZK_DECLARE_TYPE(CMachinistDespawnAlien, CMachinistState)
    const char* GetAnimationName() const override { return "DespawnAlien"; }
    bool Update(float _fDt) override;
};

class CMachinistEndSkillState : public CMachinistState
{
    ZK_DECLARE_TYPE(CMachinistEndSkillState, CMachinistState)
    const char* GetAnimationName() const override { return "EndSkill"; }
    bool Update(float _fDt) override;
};

class CMachinistTeleportInState : public CMachinistState
{
    ZK_DECLARE_TYPE(CMachinistTeleportInState, CMachinistState)
    const char* GetAnimationName() const override { return "TeleportIn"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CMachinistTeleportOutState : public CMachinistState
{
    ZK_DECLARE_TYPE(CMachinistTeleportOutState, CMachinistState)
    const char* GetAnimationName() const override { return "TeleportOut"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;
};

using CMachinistFactory = CTDActorFactoryOf<CMachinist, CCreepTemplate>;
} // namespace TD
