#pragma once

// TD::CDecoy: the decoy deck object (factory name "Decoy"), a fake cow that
// creeps prefer to real ones (a creep objective of priority 2, cows are 1).
// Once placed it takes the pasture of its tile, if any, and after "Setup"
// waits in its idle state. A creep grabs it (its threat drops to 0 and the
// pasture is freed) and carries it; when the creep lets it go (it died), the
// decoy is used once more: with uses left (game parameter 43) it drops where
// it is and waits again, otherwise it is destroyed. Carried off the field it
// is abducted; grabbed by the boss (OnGrabbedAt) it is destroyed on the spot.
// From its first release on its animations play under their name +
// "UsedLevel" + the use count.
//
// A decoy that is on its way out (abducted, destroyed, destroyed by the
// boss, scrapped or vacuumed) is no longer grabbable: a creep that took it
// again would restart its last animation and bring it back, and the boss,
// which stops on every objective it finds, would find it again every frame
// and never walk on.
//
// Only idle decoys give a cog back (the scrapper, the boss).

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/kinds/objects/DeckObject.h"

#include <cstdint>

namespace TD
{
class CDecoy : public CDeckObject, public ICreepObjective
{
    ZK_DECLARE_TYPE2(CDecoy, CDeckObject, ICreepObjective)

    // The number of uses is game parameter 43, truncated.
    explicit CDecoy(const DeckObjectTemplateHandle& _Template);
    // Frees its pasture, its carrier forgets it, it leaves the map.
    ~CDecoy() override;

    // Takes the pasture of its tile.
    void OnActivate() override;
    bool CanBeVacuumed() const override { return m_pCarrier == nullptr; }
    // Name + "UsedLevel" + use count once used.
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // "Setup" before its first use; at each use count with uses left its
    // states' names, its way through a portal, what a creep's rocket jump has
    // it play, its scrapping and the vacuum's pull; at the last count only
    // "Destroyed"; the deck element's names.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The deck object's key, bit 15 cleared, 0x24000 set.
    void UpdateRenderDepth() override;
    bool CanGenerateCog() const override { return m_bIdle; }
    // The idle state (the setup state is left, not popped).
    void OnSetupEnded() override;

    // The objective.
    bool IsGrabbable() const override;
    uint32_t GetPriority() const override { return 2; }
    void OnAbducted() override;
    bool IsAbducted() const override { return m_bAbducted; }
    void OnGrabbed(CCreep* _pCreep) override;
    // The boss: destroyed on the spot, no carrier.
    void OnGrabbedAt(CCreep* _pCreep, int32_t _iPosition) override;
    void OnReleased() override;
    void OnTeleportIn() override;
    void OnTeleportOut() override;
    // Both follow the carrier's position.
    void MoveAlongPath(float _fDistance) override;
    void SetPathDistance(float _fDistance) override;

    uint32_t GetUseCount() const { return m_uUseCount; }
    uint32_t GetMaxUses() const { return m_uMaxUses; }
    bool IsIdle() const { return m_bIdle; }
    void SetIdle(bool _bIdle) { m_bIdle = _bIdle; }
    // On its way out (see the file comment).
    void SetLeaving() { m_bLeaving = true; }
    bool IsLeaving() const { return m_bLeaving; }

private:
    void GiveUpPasture();
    void FollowCarrier();

    uint32_t m_uUseCount = 0;
    uint32_t m_uMaxUses = 0;
    bool m_bAbducted = false;
    bool m_bIdle = true;
    bool m_bLeaving = false;
};

using CDecoyFactory = CTDActorFactoryOf<CDecoy, CDeckObjectTemplate>;

class CDecoyStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CDecoyStateParams, CTDActorStateParams)

    explicit CDecoyStateParams(CDecoy* _pDecoy = nullptr) : CTDActorStateParams(_pDecoy), m_pDecoy(_pDecoy) {}
    ~CDecoyStateParams() override = default;

    CDecoy* m_pDecoy = nullptr;
};

// Every decoy state clears the idle flag on entry.
class CDecoyState : public CTDActorKindState<CDecoy, CDecoyStateParams, &CDecoyStateParams::m_pDecoy>
{
    ZK_DECLARE_TYPE(CDecoyState, CTDActorState)

    void OnEnter(Base::CState* _pPrevious) override;
    CDecoy* GetDecoy() const { return m_pActor; }
};

// "Idle" (at a random time when it is the first state), then idle.
class CDecoyIdleState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyIdleState, CDecoyState)
    const char* GetAnimationName() const override { return "Idle"; }
    void OnEnter(Base::CState* _pPrevious) override;
};

// "Grabbed", then carried.
class CDecoyGrabbedState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyGrabbedState, CDecoyState)
    const char* GetAnimationName() const override { return "Grabbed"; }
    bool Update(float _fDt) override;
};

// "Carried" until abducted or let go.
class CDecoyCarriedState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyCarriedState, CDecoyState)
    const char* GetAnimationName() const override { return "Carried"; }
    bool Update(float _fDt) override;
};

// "Abduction", then off the map and removed.
class CDecoyAbductedState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyAbductedState, CDecoyState)
    const char* GetAnimationName() const override { return "Abduction"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

// "Dropped", then idle again.
class CDecoyDroppedState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyDroppedState, CDecoyState)
    const char* GetAnimationName() const override { return "Dropped"; }
    bool Update(float _fDt) override;
};

// "Destroyed" (no use left), then removed.
class CDecoyDestroyedState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyDestroyedState, CDecoyState)
    const char* GetAnimationName() const override { return "Destroyed"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

// "DestroyedByBoss", then removed.
class CDecoyDestroyedByBossState : public CDecoyState
{
    ZK_DECLARE_TYPE(CDecoyDestroyedByBossState, CDecoyState)
    const char* GetAnimationName() const override { return "DestroyedByBoss"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};
} // namespace TD
