#pragma once

// TD::CCreepTemplate: the template of a creep (an alien of the waves).

#include "towerdefense/formats/TDActorTemplate.h"

#include "engine/render/Material.h"

namespace TD
{
class CCreepTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CCreepTemplate, CTDActorTemplate)

    using MaterialHandle = Engine::CTypedResourceHandle<Engine::CMaterial>;

    // The three numbers of a creep, set as a whole.
    struct SParams
    {
        // World units per second.
        float m_fSpeed = 0.0f;
        float m_fHitPoints = 1.0f;
        float m_fThreat = 1.0f;
    };

    CCreepTemplate() = default;
    ~CCreepTemplate() override = default;
    static CCreepTemplate* CreateResource() { return new CCreepTemplate(); }

    // Identifiers of localized texts.
    const Base::CString& GetNameIdentifier() const { return m_strNameIdentifier; }
    void SetNameIdentifier(const Base::CString& _strIdentifier) { m_strNameIdentifier = _strIdentifier; }
    const Base::CString& GetDescriptionIdentifier() const { return m_strDescriptionIdentifier; }
    void SetDescriptionIdentifier(const Base::CString& _strIdentifier)
    {
        m_strDescriptionIdentifier = _strIdentifier;
    }
    const Base::CString& GetResistanceIdentifier() const { return m_strResistanceIdentifier; }
    void SetResistanceIdentifier(const Base::CString& _strIdentifier)
    {
        m_strResistanceIdentifier = _strIdentifier;
    }
    const Base::CString& GetSpeedIdentifier() const { return m_strSpeedIdentifier; }
    void SetSpeedIdentifier(const Base::CString& _strIdentifier) { m_strSpeedIdentifier = _strIdentifier; }

    // Shown in the level's creep preview.
    bool IsInPreview() const { return m_bInPreview; }
    void SetInPreview(bool _bInPreview) { m_bInPreview = _bInPreview; }

    const SParams& GetParams() const { return m_Params; }
    void SetParams(const SParams& _Params) { m_Params = _Params; }

    // The creep's picture in previews.
    const MaterialHandle& GetPreview() const { return m_Preview; }
    void SetPreview(const MaterialHandle& _Preview) { m_Preview = _Preview; }

    // Damage pictures by index.
    uint32_t GetDamageCount() const { return static_cast<uint32_t>(m_Damages.size()); }
    // The index must be below the count (a check fails, then the empty handle).
    const MaterialHandle& GetDamage(uint32_t _uIndex) const;
    void AddDamage(const MaterialHandle& _Damage) { m_Damages.push_back(_Damage); }

private:
    Base::CString m_strNameIdentifier;
    Base::CString m_strDescriptionIdentifier;
    Base::CString m_strResistanceIdentifier;
    Base::CString m_strSpeedIdentifier;
    bool m_bInPreview = true;
    SParams m_Params;
    MaterialHandle m_Preview;
    std::vector<MaterialHandle> m_Damages;
};
} // namespace TD
