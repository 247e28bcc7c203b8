#pragma once

// Game::CModifierData: the data of one modifier (a buff, a debuff or a damage
// over time), read from a "tvkmodifier" file. The modifier kinds that act on
// it are made by the name in its type.

#include "engine/resources/Resource.h"

#include "foundation/String.h"

#include <cstdint>

namespace Game
{
class CModifierData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CModifierData, Engine::IResource)

    CModifierData() = default;
    ~CModifierData() override = default;
    static CModifierData* CreateResource() { return new CModifierData(); }

    // The name of the modifier kind that makes the effect ("LifeDot", ...).
    const Base::CString& GetType() const { return m_strType; }
    void SetType(const Base::CString& _strType) { m_strType = _strType; }
    // A category number of the effect. The file holds it unsigned; the bits are
    // kept as they are (a file value of 4294967295 is -1 here).
    int32_t GetSubtype() const { return m_iSubtype; }
    void SetSubtype(int32_t _iSubtype) { m_iSubtype = _iSubtype; }
    // Seconds; -1 by default.
    float GetDuration() const { return m_fDuration; }
    void SetDuration(float _fDuration) { m_fDuration = _fDuration; }
    // The factor or rate the effect applies ("Modifier" in the file).
    float GetFactor() const { return m_fFactor; }
    void SetFactor(float _fFactor) { m_fFactor = _fFactor; }
    bool IsPermanent() const { return m_bPermanent; }
    void SetPermanent(bool _bPermanent) { m_bPermanent = _bPermanent; }
    bool IsBenefic() const { return m_bBenefic; }
    void SetBenefic(bool _bBenefic) { m_bBenefic = _bBenefic; }
    bool IsAbsolute() const { return m_bAbsolute; }
    void SetAbsolute(bool _bAbsolute) { m_bAbsolute = _bAbsolute; }
    bool IsOnBaseStat() const { return m_bOnBaseStat; }
    void SetOnBaseStat(bool _bOnBaseStat) { m_bOnBaseStat = _bOnBaseStat; }

private:
    Base::CString m_strType;
    int32_t m_iSubtype = 0;
    float m_fDuration = -1.0f;
    float m_fFactor = 0.0f;
    bool m_bPermanent = false;
    bool m_bBenefic = false;
    bool m_bAbsolute = false;
    bool m_bOnBaseStat = true;
};
} // namespace Game
