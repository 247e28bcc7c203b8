#pragma once

// TD::CBoss: the creep kind "LikeABoss". It does not stop at one cow: it walks
// its entrance path to the pastures taking every free cow it passes, turns
// onto the ToMainEntrance path, takes more on the way back and escapes with
// all of them at the path's end. When its spawn animation ends it closes every
// open portal and has every placed decoy give back its cog. One hit takes at
// most game parameter 61 of its life. It never enters portals.
//
// The cows it holds are listed in the order it took them; the creep base's
// single objective stays empty. A decoy it finds is told so (and destroys
// itself) but never kept; the boss does not take the same decoy twice.
//
//   BossSpawn         "Spawn"; after L: ResumeGoToCow (portals closed,
//                     decoys refunded, threat := Threat)
//   BossGoToPastures  "GoToCow"; dead: Die; an objective: take it (stays);
//                     end of the inbound path: turn back, BossGoToCropCircle;
//                     exit: BossEscape; else walk
//   BossGoToCropCircle the same on the way back, without the turn
//   BossEscape        "Escape", every cow abducted; after L: off the map

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"

#include "foundation/WeakPtr.h"

#include <vector>

namespace TD
{
class CBoss : public CCreep
{
    ZK_DECLARE_TYPE(CBoss, CCreep)

    explicit CBoss(const CreepTemplateHandle& _Template);
    // Lets go of the cows it still holds.
    ~CBoss() override;

    void ChangeToDefaultState() override;
    // Tells the objective (with the number of cows held before); keeps cows.
    void GrabObjective(ICreepObjective* _pObjective) override;
    // Every cow is released; the threat stays.
    void ReleaseObjective() override;
    void MoveObjective(float _fDistance) override;
    bool IsAtOpenPortal() const override { return false; }
    // Threat 0, every cow abducted.
    void DropObjective() override;
    // At most game parameter 61 a hit.
    void TakeDamage(float _fAmount) override;
    void ResumeGoToCow() override;
    // Its own states' names, the creep's death and preview ("Idle"): it
    // never carries a creep's single objective nor walks through portals.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // A cow going away leaves the list.
    void ForgetObjective(ICreepObjective* _pObjective) override;

    // The objective the boss would take now: the creep's search, less the
    // decoys it has already been given.
    ICreepObjective* FindNewObjective() const;

    const std::vector<ICreepObjective*>& GetCarriedCows() const { return m_CarriedCows; }

private:
    std::vector<ICreepObjective*> m_CarriedCows;
    // Objectives told and not kept (decoys), while they live.
    std::vector<Base::CWeakPtr<CTDActor>> m_Refused;
};

class CBossSpawnState : public CCreepState
{
    ZK_DECLARE_TYPE(CBossSpawnState, CCreepState)
    const char* GetAnimationName() const override { return "Spawn"; }
    bool Update(float _fDt) override;
};

class CBossGoToPasturesState : public CCreepState
{
    ZK_DECLARE_TYPE(CBossGoToPasturesState, CCreepState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    bool Update(float _fDt) override;
};

class CBossGoToCropCircleState : public CCreepState
{
    ZK_DECLARE_TYPE(CBossGoToCropCircleState, CCreepState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    bool Update(float _fDt) override;
};

class CBossEscapeState : public CCreepState
{
    ZK_DECLARE_TYPE(CBossEscapeState, CCreepState)
    const char* GetAnimationName() const override { return "Escape"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

using CBossFactory = CTDActorFactoryOf<CBoss, CCreepTemplate>;
} // namespace TD
