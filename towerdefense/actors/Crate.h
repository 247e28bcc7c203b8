#pragma once

// TD::CCrate: a pick-up on the field that holds one deck element, such as
// the bomb a dispenser tower produces (TD::CBombDispenser). Removing the
// crate tells the dispenser that produced it, which may then make the next
// one. Render key | 0xC000.
//
// Only the crate's life with its dispenser and its idle state are here; the
// hand's grab and the builder's states come with the player's tools.

#include "towerdefense/actors/CrateTemplate.h"
#include "towerdefense/actors/TDActorKindState.h"
#include "towerdefense/actors/TDObject.h"

#include "foundation/WeakPtr.h"

namespace TD
{
class CBombDispenser;

class CCrate : public CTDObject
{
    ZK_DECLARE_TYPE(CCrate, CTDObject)

    using CrateTemplateHandle = Engine::CTypedResourceHandle<CCrateTemplate>;

    explicit CCrate(const CrateTemplateHandle& _Template);
    ~CCrate() override;

    // The idle state.
    void ChangeToDefaultState() override;
    void UpdateRenderDepth() override;
    // Out of play (the field object's Remove); the dispenser, when there is
    // one, is told and forgotten.
    void Remove() override;

    // Set by the tower that produced the crate.
    void SetDispenser(CBombDispenser* _pDispenser);
    CBombDispenser* GetDispenser() const;
    const CrateTemplateHandle& GetCrateTemplate() const { return m_CrateTemplate; }

private:
    // Weak: a dispenser that goes without removing its crate is not called.
    Base::CWeakPtr<CBombDispenser> m_pDispenser;
    CrateTemplateHandle m_CrateTemplate;
};

class CCrateStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CCrateStateParams, CTDActorStateParams)

    explicit CCrateStateParams(CCrate* _pCrate = nullptr) : CTDActorStateParams(_pCrate), m_pCrate(_pCrate) {}
    ~CCrateStateParams() override = default;

    CCrate* m_pCrate = nullptr;
};

class CCrateState : public CTDActorKindState<CCrate, CCrateStateParams, &CCrateStateParams::m_pCrate>
{
    ZK_DECLARE_TYPE(CCrateState, CTDActorState)

    CCrate* GetCrate() const { return m_pActor; }
};

class CCrateIdleState : public CCrateState
{
    ZK_DECLARE_TYPE(CCrateIdleState, CCrateState)
    const char* GetAnimationName() const override { return "Idle"; }
};
} // namespace TD
