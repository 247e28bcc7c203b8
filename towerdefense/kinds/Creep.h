#pragma once

// TD::CCreep: the base of the alien creeps that walk the map's paths to the
// pastures and carry cows off.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"

#include <cstdint>

namespace TD
{
class CCreepWave;

class CCreep : public CTDActor
{
    ZK_DECLARE_TYPE(CCreep, CTDActor)

    using CTDActor::CTDActor;
    ~CCreep() override = default;

    // The tool's VisitCreep.
    void Accept(CPlayerSkill* _pTool) override
    {
        if (_pTool)
            _pTool->VisitCreep(this);
    }

    // The entrance it comes in by: -1 the main entrance, k the k-th secondary
    // entrance.
    void SetEntrance(int32_t _iEntrance) { m_iEntrance = _iEntrance; }
    int32_t GetEntrance() const { return m_iEntrance; }
    // The wave that spawned it (null for a creep spawned otherwise).
    void SetWave(CCreepWave* _pWave) { m_pWave = _pWave; }
    CCreepWave* GetWave() const { return m_pWave; }
    // Lets go of the objective it holds, if any.
    void ReleaseObjective() {}

    virtual float GetLife() const { return m_fLife; }
    void SetLife(float _fLife) { m_fLife = _fLife; }

private:
    CCreepWave* m_pWave = nullptr;
    float m_fLife = 0.0f;
    int32_t m_iEntrance = -1;
};
} // namespace TD
