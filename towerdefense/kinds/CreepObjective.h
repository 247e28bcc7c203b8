#pragma once

// TD::ICreepObjective: what a creep grabs and carries (cows, decoys): the
// pasture it holds (whose occupant points back at it) and the creep carrying
// it (null when none).

#include "foundation/TypeId.h"

namespace TD
{
class CCreep;
class CPasture;

class ICreepObjective
{
    ZK_DECLARE_ROOT_TYPE(ICreepObjective)

    virtual ~ICreepObjective() = default;

    CPasture* GetPasture() const { return m_pPasture; }
    void SetPasture(CPasture* _pPasture) { m_pPasture = _pPasture; }
    CCreep* GetCarrier() const { return m_pCarrier; }
    // A creep carries it.
    bool IsCarried() const { return m_pCarrier != nullptr; }

protected:
    CPasture* m_pPasture = nullptr;
    CCreep* m_pCarrier = nullptr;
};
} // namespace TD
