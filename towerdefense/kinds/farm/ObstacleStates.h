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

#include "towerdefense/actors/TDActorKindState.h"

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

class CObstacleState
    : public CTDActorKindState<CObstacle, CObstacleStateParams, &CObstacleStateParams::m_pObstacle>
{
    ZK_DECLARE_TYPE(CObstacleState, CTDActorState)

    CObstacle* GetObstacle() const { return m_pActor; }

protected:
    // The end of a transition: back to being destroyed while the flash runs,
    // else Idle.
    void EndTransition();
};

class CObstacleSpawnState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleSpawnState, CObstacleState)
    const char* GetAnimationName() const override { return "Spawn"; }
    bool Update(float _fDt) override;
};

class CObstacleIdleState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleIdleState, CObstacleState)
    const char* GetAnimationName() const override { return "Idle"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

private:
    int64_t m_iLastLevel = -1;
};

class CObstacleBeingDestroyedState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleBeingDestroyedState, CObstacleState)
    const char* GetAnimationName() const override { return "BeingDestroyed"; }
    bool Update(float _fDt) override;
};

class CObstacleLevelTransitionState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleLevelTransitionState, CObstacleState)
    const char* GetAnimationName() const override { return "DestructionTransition"; }
    bool Update(float _fDt) override;
};

class CObstacleGrowthLevelTransitionState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleGrowthLevelTransitionState, CObstacleState)
    const char* GetAnimationName() const override { return "GrowthTransition"; }
    bool Update(float _fDt) override;
};

class CObstacleDestructionState : public CObstacleState
{
    ZK_DECLARE_TYPE(CObstacleDestructionState, CObstacleState)
    const char* GetAnimationName() const override { return "Destruction"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};
} // namespace TD
