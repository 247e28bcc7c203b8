#pragma once

// TD::CGearParams: the tuning of a gear, set on its template as a whole.

#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CGearParams
{
    ZK_DECLARE_ROOT_TYPE(CGearParams)

    // Cogs the gear is worth.
    uint32_t GetGearValue() const { return m_uGearValue; }
    void SetGearValue(uint32_t _uGearValue) { m_uGearValue = _uGearValue; }
    // Seconds the gear stays on the field.
    float GetLifeTime() const { return m_fLifeTime; }
    void SetLifeTime(float _fLifeTime) { m_fLifeTime = _fLifeTime; }
    // World units (one tile by default).
    float GetGrabRange() const { return m_fGrabRange; }
    void SetGrabRange(float _fGrabRange) { m_fGrabRange = _fGrabRange; }
    // Seconds; -1 when the gear gives no alert.
    float GetAlertTime() const { return m_fAlertTime; }
    void SetAlertTime(float _fAlertTime) { m_fAlertTime = _fAlertTime; }

private:
    uint32_t m_uGearValue = 1;
    float m_fLifeTime = 1.0f;
    float m_fGrabRange = 77.0f;
    float m_fAlertTime = -1.0f;
};
} // namespace TD
