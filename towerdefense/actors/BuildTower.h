/*
 * Declares a player skill that holds the handle of the deck template to place and an event for
 * finished elements. Code that has built an element calls RaiseElementBuilt, which hands the
 * builder and the element to the registered subscribers.
 */
#pragma once

// TD::CBuildTower: the tower builder, which places deck elements on the field.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeckTemplate.h"

#include "engine/resources/ResourceHandle.h"

namespace TD
{
// Only pointers to it are used here, so the full type is not needed.
class CTDActorFromDeck;

class CBuildTower : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CBuildTower, CPlayerSkill)

    using ElementBuiltSignature = void(CBuildTower*, CTDActorFromDeck*);
    using ElementBuiltSubscriber = Base::CEventSubscriber<ElementBuiltSignature>;

    using DeckTemplateHandle = Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>;

    CBuildTower() = default;
    ~CBuildTower() override = default;

    // The deck element the builder places.
    const DeckTemplateHandle& GetTemplate() const { return m_Template; }
    void SetTemplate(const DeckTemplateHandle& _Template) { m_Template = _Template; }

    void RegisterToEventElementBuilt(ElementBuiltSubscriber* _pSubscriber)
    {
        m_EventElementBuilt.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventElementBuilt(ElementBuiltSubscriber* _pSubscriber)
    {
        m_EventElementBuilt.Unsubscribe(_pSubscriber);
    }
    // Sends this along, so a subscriber registered with several builders can tell which one built
    // the element.
    void RaiseElementBuilt(CTDActorFromDeck* _pElement) { m_EventElementBuilt.Raise(this, _pElement); }

private:
    Base::CEvent<ElementBuiltSignature> m_EventElementBuilt;
    DeckTemplateHandle m_Template;
};
} // namespace TD
