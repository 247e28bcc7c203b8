#pragma once

// TD::CBombDispenser: the tower that puts a crate beside itself and waits
// until it is gone before making the next ("BombGenerator"). Only what its
// crates call is here so far.

#include "towerdefense/kinds/Tower.h"

namespace TD
{
class CCrate;

class CBombDispenser : public CTower
{
    ZK_DECLARE_TYPE(CBombDispenser, CTower)

    using CTower::CTower;

    // Its crate is gone: none held, the charge starts again from 0.
    void ReleaseCrate()
    {
        m_pCrate = nullptr;
        EmptyCharge();
    }
    CCrate* GetCrate() const { return m_pCrate; }

private:
    CCrate* m_pCrate = nullptr;
};
} // namespace TD
