#pragma once

// TD::CShield: the bubble a shielded creep wears (actor kind "Shield"). While
// it stands it takes the creep's hits (it flickers, "UnderFire"); a zap bursts
// it ("Destroy"); the end of the shielding fades it ("End"). The creep makes
// it, keeps it on its position and drawn just over itself, and forwards hits,
// zaps and the end to it through the flags; the bubble removes itself at the
// end of "Destroy" or "End" (a creep forgets its shield at that moment, so a
// new shielding makes a new bubble).
//
// States, each playing its animation (L its length); the first rule applies:
//   Spawn     after L: Idle
//   Idle      destroy requested: Destroy; end requested: End; hit: UnderFire
//   UnderFire (clears hit) after L: Idle; destroy: Destroy; end: End; hit:
//             UnderFire again (the flicker restarts)
//   Destroy   renewed: Idle; after L: removed
//   End       renewed: Idle; after L: removed
// A renewal is consumed by the next state update, so a shield renewed once can
// still end and be removed later.

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorKindState.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include <cstdint>

namespace TD
{
class CShield : public CTDActor
{
    ZK_DECLARE_TYPE(CShield, CTDActor)

    explicit CShield(const TemplateHandle& _Template) : CTDActor(_Template) {}
    ~CShield() override = default;

    // Tools ignore the shield.
    void Accept(CPlayerSkill* /*_pTool*/) override {}
    // The spawn state.
    void ChangeToDefaultState() override;
    // Its states' names.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The map draws it (it is not registered as an actor).
    void OnAddedToMap() override;
    // Kept while fixed; otherwise the actor's key with 0x14000.
    void UpdateRenderDepth() override;

    void RequestEnd() { m_bEndRequested = true; }
    void RequestDestroy() { m_bDestroyRequested = true; }
    void Hit() { m_bHit = true; }
    void ClearHit() { m_bHit = false; }
    // Renewed; the end, destroy and hit requests are dropped.
    void Renew();
    void ClearRenewed() { m_bRenewed = false; }
    bool IsEndRequested() const { return m_bEndRequested; }
    bool IsDestroyRequested() const { return m_bDestroyRequested; }
    bool IsHit() const { return m_bHit; }
    bool IsRenewed() const { return m_bRenewed; }
    // The render key becomes the value and stays there.
    void SetFixedRenderDepth(uint32_t _uDepth);
    bool HasFixedRenderDepth() const { return m_bFixedDepth; }

    // Off the map's drawing, states popped, destroyed by its parent (after the
    // parent's loop when it is updating its children). Nothing when it is
    // already on its way out.
    void RemoveFromMap();

private:
    bool m_bEndRequested = false;
    bool m_bDestroyRequested = false;
    bool m_bHit = false;
    bool m_bRenewed = false;
    bool m_bFixedDepth = false;
};

using CShieldFactory = CTDActorFactoryOf<CShield, CTDActorTemplate>;

class CShieldStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CShieldStateParams, CTDActorStateParams)

    explicit CShieldStateParams(CShield* _pShield = nullptr)
        : CTDActorStateParams(_pShield), m_pShield(_pShield)
    {
    }
    ~CShieldStateParams() override = default;

    CShield* m_pShield = nullptr;
};

class CShieldState : public CTDActorKindState<CShield, CShieldStateParams, &CShieldStateParams::m_pShield>
{
    ZK_DECLARE_TYPE(CShieldState, CTDActorState)

    // The base update, then the renewal is taken off the shield (WasRenewed
    // tells the state about it).
    bool Update(float _fDt) override;

    CShield* GetShield() const { return m_pActor; }

protected:
    bool WasRenewed() const { return m_bRenewed; }
    // Destroy, End or UnderFire when the shield asks for one (in that order).
    void FollowRequests();
    // Renewed: Idle; the animation played: the shield is removed.
    void RemoveWhenPlayedUnlessRenewed();

private:
    bool m_bRenewed = false;
};

class CShieldSpawnState : public CShieldState
{
    ZK_DECLARE_TYPE(CShieldSpawnState, CShieldState)
    const char* GetAnimationName() const override { return "Spawn"; }
    bool Update(float _fDt) override;
};

class CShieldIdleState : public CShieldState
{
    ZK_DECLARE_TYPE(CShieldIdleState, CShieldState)
    const char* GetAnimationName() const override { return "Idle"; }
    bool Update(float _fDt) override;
};

class CShieldUnderFireState : public CShieldState
{
    ZK_DECLARE_TYPE(CShieldUnderFireState, CShieldState)
    const char* GetAnimationName() const override { return "UnderFire"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CShieldDestroyState : public CShieldState
{
    ZK_DECLARE_TYPE(CShieldDestroyState, CShieldState)
    const char* GetAnimationName() const override { return "Destroy"; }
    bool Update(float _fDt) override;
};

class CShieldEndState : public CShieldState
{
    ZK_DECLARE_TYPE(CShieldEndState, CShieldState)
    const char* GetAnimationName() const override { return "End"; }
    bool Update(float _fDt) override;
};
} // namespace TD
