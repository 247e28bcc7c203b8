#pragma once

// TD::CSlot: one deck element the player can place (a tower or a deck object):
// its template, its preview picture, its name, its cost in cogs and its reuse
// time. A value: copies are independent. Two slots match when their templates
// are the same resource (or both are empty); the other fields play no part.
// A default slot has empty handles, an empty name, cost 0 and reuse time 0.

#include "towerdefense/formats/TDActorTemplate.h"

#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include <cstdint>

namespace TD
{
class CSlot
{
public:
    using TemplateHandle = Engine::CTypedResourceHandle<CTDActorTemplate>;
    using MaterialHandle = Engine::CTypedResourceHandle<Engine::CMaterial>;

    CSlot() = default;

    // Loads the template by file name through the resource manager (a file of
    // another resource class fails the bad-cast check); nothing else changes.
    void SetTemplate(const Base::CFileName& _File);
    void SetTemplateHandle(const TemplateHandle& _Template) { m_Template = _Template; }
    TemplateHandle GetTemplate() const { return m_Template; }
    void SetPreview(const MaterialHandle& _Preview) { m_Preview = _Preview; }
    MaterialHandle GetPreview() const { return m_Preview; }
    const Base::CString& GetName() const { return m_strName; }
    void SetName(const Base::CString& _strName) { m_strName = _strName; }
    uint32_t GetCost() const { return m_uCost; }
    void SetCost(uint32_t _uCost) { m_uCost = _uCost; }
    // Seconds before the element can be placed again.
    float GetReuseTime() const { return m_fReuseTime; }
    void SetReuseTime(float _fReuseTime) { m_fReuseTime = _fReuseTime; }
    // No valid template (the spelling is the scripts').
    bool IsEmtpy() const { return !m_Template.IsValid(); }

    // The templates are the same resource, or both empty.
    bool Matches(const CSlot& _Other) const { return m_Template == _Other.m_Template; }

private:
    TemplateHandle m_Template;
    MaterialHandle m_Preview;
    Base::CString m_strName;
    uint32_t m_uCost = 0;
    float m_fReuseTime = 0.0f;
};
} // namespace TD
