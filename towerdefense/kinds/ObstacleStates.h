#pragma once

// The states of an obstacle. Each plays its animation when it is entered:
//
//   Spawn                 "Spawn"; after its length: Idle
//   Idle                  "Idle" (a first state starts at a random time of it);
//                         see below
//   BeingDestroyed        "BeingDestroyed"; the flash stopped: Idle; after the
//                         template's destruction time: one level more, then
//                         Destruction at the maximum level, else
//                         DestructionTransition when the level changed
//   LevelTransition       "DestructionTransition"; after its length:
//                         BeingDestroyed while flashing, else Idle
//   GrowthLevelTransition "GrowthTransition"; the same
//   Destruction           level 0 first (the plain name plays),
//                         "Destruction"; after its length: Remove
//
// Idle: on its first update, at the maximum level: Destruction; flashing
// (zapped or drilled): BeingDestroyed; the level risen since the last update:
// LevelTransition below the maximum, else Destruction; fallen:
// GrowthLevelTransition.

#include "towerdefense/actors/TDActorState.h"

#include <cstdint>

namespace TD
{
class CObstacle;

class CObstacleStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CObstacleStateParams, CTDActorStateParams)

    explicit CObstacleStateParams(CObstacle* _pObstacle = nullptr);
    ~CObstacleStateParams() override = default;

    CObstacle* m_pObstacle = nullptr;
};

class CObstacleState : public CTDActorState
{
    ZK_DECLARE_TYPE(CObstacleState, CTDActorState)

    // The game state's Init; the parameters must be obstacle-state parameters.
    bool Init(const Base::CStateParams* _pParams) override;

    CObstacle* GetObstacle() const { return m_pObstacle; }
    // Parameters for the next obstacle state.
    CObstacleStateParams GetObstacleParams() const { return CObstacleStateParams(m_pObstacle); }

protected:
    float m_fLength = 0.0f;

private:
    CObstacle* m_pObstacle = nullptr;
};

class CObstacleSpawnState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleSpawnState, CObstacleState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CObstacleIdleState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleIdleState, CObstacleState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

private:
    int64_t m_iLastLevel = -1;
};

class CObstacleBeingDestroyedState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleBeingDestroyedState, CObstacleState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CObstacleLevelTransitionState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleLevelTransitionState, CObstacleState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CObstacleGrowthLevelTransitionState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleGrowthLevelTransitionState, CObstacleState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CObstacleDestructionState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleDestructionState, CObstacleState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};
} // namespace TD
