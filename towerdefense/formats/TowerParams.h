#pragma once

// TD::CTowerParams: the tuning of a tower, set on its template as a whole.

#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CTowerParams
{
    ZK_DECLARE_ROOT_TYPE(CTowerParams)

    // Damage of one hit.
    int32_t GetImpactPower() const { return m_iImpactPower; }
    void SetImpactPower(int32_t _iPower) { m_iImpactPower = _iPower; }
    // Damage of the area hit.
    int32_t GetAreaPower() const { return m_iAreaPower; }
    void SetAreaPower(int32_t _iPower) { m_iAreaPower = _iPower; }
    // Firing range, in tiles.
    uint32_t GetRange() const { return m_uRange; }
    void SetRange(uint32_t _uRange) { m_uRange = _uRange; }
    // Seconds of the overclocked phase.
    float GetOverclockDuration() const { return m_fOverclockDuration; }
    void SetOverclockDuration(float _fDuration) { m_fOverclockDuration = _fDuration; }
    // Seconds of the down phase after it.
    float GetDownDuration() const { return m_fDownDuration; }
    void SetDownDuration(float _fDuration) { m_fDownDuration = _fDuration; }
    // Radius of the area hit, in world units.
    float GetDamageRange() const { return m_fDamageRange; }
    void SetDamageRange(float _fRange) { m_fDamageRange = _fRange; }
    // Seconds between shots.
    float GetShootingDelay() const { return m_fShootingDelay; }
    void SetShootingDelay(float _fDelay) { m_fShootingDelay = _fDelay; }

private:
    int32_t m_iImpactPower = 1;
    int32_t m_iAreaPower = 1;
    uint32_t m_uRange = 1;
    float m_fOverclockDuration = 1.0f;
    float m_fDownDuration = 10.0f;
    float m_fDamageRange = 0.0f;
    float m_fShootingDelay = 5.0f;
};
} // namespace TD
