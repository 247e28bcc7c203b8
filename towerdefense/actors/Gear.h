#pragma once

// TD::CGear: a gear lying on the field, worth cogs when the player picks it up.

#include "towerdefense/actors/TDObject.h"

namespace TD
{
class CGear : public CTDObject
{
    ZK_DECLARE_TYPE(CGear, CTDObject)

    using CTDObject::CTDObject;
    ~CGear() override = default;

    bool WasGrabbed() const { return m_bGrabbed; }
    void SetGrabbed() { m_bGrabbed = true; }
    // The cogs it is worth.
    uint32_t GetValue() const { return m_uValue; }
    void SetValue(uint32_t _uValue) { m_uValue = _uValue; }

private:
    uint32_t m_uValue = 0;
    bool m_bGrabbed = false;
};
} // namespace TD
