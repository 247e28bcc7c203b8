#pragma once

// TD::CBomb: a deck object that explodes and kills the creeps in its blast;
// Exploded carries the bomb and the number of creeps the blast killed.

#include "towerdefense/kinds/DeckObject.h"

#include "foundation/Event.h"

#include <cstdint>

namespace TD
{
class CBomb : public CDeckObject
{
    ZK_DECLARE_TYPE(CBomb, CDeckObject)

    using ExplodedSignature = void(CBomb*, uint32_t);
    using ExplodedSubscriber = Base::CEventSubscriber<ExplodedSignature>;

    using CDeckObject::CDeckObject;
    ~CBomb() override = default;

    void RegisterToEventExploded(ExplodedSubscriber* _pSubscriber) { m_EventExploded.Subscribe(_pSubscriber); }
    void UnregisterFromEventExploded(ExplodedSubscriber* _pSubscriber) { m_EventExploded.Unsubscribe(_pSubscriber); }
    void RaiseExploded(uint32_t _uKills) { m_EventExploded.Raise(this, _uKills); }

private:
    Base::CEvent<ExplodedSignature> m_EventExploded;
};
} // namespace TD
