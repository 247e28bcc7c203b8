#pragma once

// TD::CTower: the base of the towers the player builds.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeck.h"

namespace TD
{
class CTower : public CTDActorFromDeck
{
    ZK_DECLARE_TYPE(CTower, CTDActorFromDeck)

    using OverclockedSignature = void(CTower*);
    using OverclockedSubscriber = Base::CEventSubscriber<OverclockedSignature>;

    using CTDActorFromDeck::CTDActorFromDeck;
    ~CTower() override = default;

    void RegisterToEventOverclocked(OverclockedSubscriber* _pSubscriber)
    {
        m_OverclockedEvent.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventOverclocked(OverclockedSubscriber* _pSubscriber)
    {
        m_OverclockedEvent.Unsubscribe(_pSubscriber);
    }
    // Raises Overclocked.
    void Overclock() { m_OverclockedEvent.Raise(this); }

    // The tool's VisitTower.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitTower(this);
    }

    // True only for the Generator kind.
    virtual bool IsGenerator() const { return false; }

private:
    Base::CEvent<OverclockedSignature> m_OverclockedEvent;
};
} // namespace TD
