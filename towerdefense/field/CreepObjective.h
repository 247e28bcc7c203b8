#pragma once

// TD::ICreepObjective: what a creep grabs and carries (cows, decoys). It may
// hold a pasture (whose occupant points back at it) and knows the creep that
// carries it. A creep takes the objective of highest priority at the end of
// its path, and otherwise the nearest grabbable one under it (CMap's
// SearchObjectives).
//
// Carrier and objective point at each other without owning: a creep that goes
// releases what it holds; an objective that goes while carried calls its
// carrier's ForgetObjective.

#include "foundation/2DVector.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace TD
{
class CCreep;
class CPasture;

class ICreepObjective
{
    ZK_DECLARE_ROOT_TYPE(ICreepObjective)

    ICreepObjective() = default;
    ICreepObjective(const ICreepObjective&) = delete;
    ICreepObjective& operator=(const ICreepObjective&) = delete;
    virtual ~ICreepObjective() = default;

    // A creep may take it now: true when nobody carries it.
    virtual bool IsGrabbable() const { return m_pCarrier == nullptr; }
    // The preference at the end of a path (higher wins).
    virtual uint32_t GetPriority() const = 0;
    // Its carrier escaped with it.
    virtual void OnAbducted() = 0;
    virtual bool IsAbducted() const = 0;
    // A creep takes it (at a numbered carry position).
    virtual void OnGrabbed(CCreep* _pCreep) = 0;
    virtual void OnGrabbedAt(CCreep* _pCreep, int32_t _iPosition) = 0;
    // Its carrier let it go (it died).
    virtual void OnReleased() = 0;
    // Its carrier enters or leaves a portal.
    virtual void OnTeleportIn() = 0;
    virtual void OnTeleportOut() = 0;
    // Its carrier moved by the distance.
    virtual void MoveAlongPath(float _fDistance) = 0;
    // Placed at the distance on the map's ToMainEntrance path.
    virtual void SetPathDistance(float _fDistance) = 0;

    bool IsCarried() const { return m_pCarrier != nullptr; }
    CCreep* GetCarrier() const { return m_pCarrier; }
    CPasture* GetPasture() const { return m_pPasture; }

protected:
    CPasture* m_pPasture = nullptr;
    CCreep* m_pCarrier = nullptr;
};

// The running best of an objective search: the squared distance an objective
// must not exceed (later candidates win ties), the point measured from and the
// objective found so far.
struct SCreepObjectiveSearch
{
    float m_fSquaredDistance = 16.0f;
    Maths::CFloat2 m_vFrom;
    ICreepObjective* m_pBest = nullptr;
};
} // namespace TD
