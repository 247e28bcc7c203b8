/*
 * Holds the beam tool's zapping flag, template handle and broken event for other code to set, read
 * and raise. The three are independent here: changing one never touches the others.
 */
#pragma once

// TD::CZapper: the player's beam tool, with the template of its look, timings,
// sounds and effects.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/ZapperTemplate.h"

#include "engine/resources/ResourceHandle.h"

namespace TD
{
class CZapper : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CZapper, CPlayerSkill)

    using BrokenSignature = void(CZapper*);
    using BrokenSubscriber = Base::CEventSubscriber<BrokenSignature>;

    CZapper() = default;
    ~CZapper() override = default;

    bool IsZapping() const { return m_bZapping; }
    // Only stores the flag; no subscriber is told.
    void SetZapping(bool _bZapping) { m_bZapping = _bZapping; }
    void RegisterToEventBroken(BrokenSubscriber* _pSubscriber) { m_EventBroken.Subscribe(_pSubscriber); }
    void UnregisterFromEventBroken(BrokenSubscriber* _pSubscriber) { m_EventBroken.Unsubscribe(_pSubscriber); }
    // Hands this zapper to the subscribers and leaves m_bZapping as it was.
    void RaiseBroken() { m_EventBroken.Raise(this); }

    // The reference is to the member, so it shows a later SetTemplate and is valid only while the
    // zapper lives.
    const Engine::CTypedResourceHandle<CZapperTemplate>& GetTemplate() const { return m_Template; }
    void SetTemplate(const Engine::CTypedResourceHandle<CZapperTemplate>& _Template) { m_Template = _Template; }

private:
    Engine::CTypedResourceHandle<CZapperTemplate> m_Template;
    Base::CEvent<BrokenSignature> m_EventBroken;
    bool m_bZapping = false;
};
} // namespace TD
