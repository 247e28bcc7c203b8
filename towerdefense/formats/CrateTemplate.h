#pragma once

// TD::CCrateTemplate: the template of a crate, the pick-up that holds a deck
// element.

#include "towerdefense/formats/TDActorFromDeckTemplate.h"

namespace TD
{
class CCrateTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CCrateTemplate, CTDActorTemplate)

    CCrateTemplate() = default;
    ~CCrateTemplate() override = default;
    static CCrateTemplate* CreateResource() { return new CCrateTemplate(); }

    // The deck element the crate holds.
    const Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>& GetObjectTemplate() const
    {
        return m_ObjectTemplate;
    }
    void SetObjectTemplate(const Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>& _Template)
    {
        m_ObjectTemplate = _Template;
    }

private:
    Engine::CTypedResourceHandle<CTDActorFromDeckTemplate> m_ObjectTemplate;
};
} // namespace TD
