#pragma once

// TD::CTDActorStateParams and TD::CTDActorState: the base of the states of
// the game's actors. Every family of states has a parameter class derived
// from CTDActorStateParams naming the actor; a state keeps a copy of the
// parameters it was initialised with (GetParams) and passes it on when it
// changes state:
//
//     pActor->ChangeState<CCreepWalkState>(CCreepStateParams(pCreep));
//
// Init takes the parameters through a checked cast (parameters of another
// class fail "Bad cast, object type is not this one").

#include "foundation/State.h"

namespace TD
{
class CTDActor;

class CTDActorStateParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CTDActorStateParams, Base::CStateParams)

    explicit CTDActorStateParams(CTDActor* _pActor = nullptr) : m_pActor(_pActor) {}
    ~CTDActorStateParams() override = default;

    CTDActor* m_pActor = nullptr;
};

class CTDActorState : public Base::CState
{
    ZK_DECLARE_TYPE(CTDActorState, Base::CState)

    CTDActorState() = default;
    ~CTDActorState() override = default;

    // The base Init, then the parameters (a CTDActorStateParams or a subclass)
    // are copied; the actor they name owns the state. False when the base
    // refuses or the cast fails.
    bool Init(const Base::CStateParams* _pParams) override;

    CTDActorStateParams* GetParams() { return &m_Params; }
    CTDActor* GetActor() const { return m_Params.m_pActor; }

private:
    CTDActorStateParams m_Params;
};
} // namespace TD
