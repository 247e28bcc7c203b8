#pragma once

// TD::CWrench: the scrapper, which turns placed deck elements back into gears.

#include "towerdefense/actors/PlayerSkill.h"

namespace TD
{
class CWrench : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CWrench, CPlayerSkill)

    using ScrappedSignature = void(CWrench*);
    using ScrappedSubscriber = Base::CEventSubscriber<ScrappedSignature>;

    CWrench() = default;
    ~CWrench() override = default;

    // Raised once per element scrapped.
    void RegisterToEventScrapped(ScrappedSubscriber* _pSubscriber) { m_EventScrapped.Subscribe(_pSubscriber); }
    void UnregisterFromEventScrapped(ScrappedSubscriber* _pSubscriber) { m_EventScrapped.Unsubscribe(_pSubscriber); }
    void RaiseScrapped() { m_EventScrapped.Raise(this); }

private:
    Base::CEvent<ScrappedSignature> m_EventScrapped;
};
} // namespace TD
