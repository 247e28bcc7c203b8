#pragma once

// TD::CBuildTower: the tower builder, which places deck elements on the field.

#include "towerdefense/actors/PlayerSkill.h"

namespace TD
{
class CTDActorFromDeck;

class CBuildTower : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CBuildTower, CPlayerSkill)

    using ElementBuiltSignature = void(CBuildTower*, CTDActorFromDeck*);
    using ElementBuiltSubscriber = Base::CEventSubscriber<ElementBuiltSignature>;

    CBuildTower() = default;
    ~CBuildTower() override = default;

    void RegisterToEventElementBuilt(ElementBuiltSubscriber* _pSubscriber)
    {
        m_EventElementBuilt.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventElementBuilt(ElementBuiltSubscriber* _pSubscriber)
    {
        m_EventElementBuilt.Unsubscribe(_pSubscriber);
    }
    void RaiseElementBuilt(CTDActorFromDeck* _pElement) { m_EventElementBuilt.Raise(this, _pElement); }

private:
    Base::CEvent<ElementBuiltSignature> m_EventElementBuilt;
};
} // namespace TD
