/*
 * Moves an obstacle from step to step by polling its level and flash time in every update. Idle is
 * the hub: it notices what zapping, drilling or a level set from outside has done and picks the
 * state that shows it. BeingDestroyed raises the level itself, and the transitions lead back to it
 * or to Idle. Each Update lets the base run first and stops when that returns false.
 */
#include "towerdefense/kinds/farm/ObstacleStates.h"

#include "towerdefense/kinds/farm/Obstacle.h"

#include "foundation/Assert.h"
#include "foundation/Random.h"

namespace TD
{
CObstacleStateParams::CObstacleStateParams(CObstacle* _pObstacle)
    : CTDActorStateParams(_pObstacle), m_pObstacle(_pObstacle)
{
}

// Checking the flash here lets unbroken zapping go on to the next step without a pass through
// Idle.
void CObstacleState::EndTransition()
{
    if (GetObstacle()->GetFlashTime() > 0.0f)
        ChangeTo<CObstacleBeingDestroyedState>();
    else
        ChangeTo<CObstacleIdleState>();
}

bool CObstacleSpawnState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CObstacleIdleState>();
    return true;
}

void CObstacleIdleState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    // Forgets the last level seen, so that a step a transition state has already shown is not
    // taken for a new change.
    m_iLastLevel = -1;
    if (!_pPrevious)
        GetObstacle()->SetAnimationTime(
            Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, m_fAnimationLength)));
}

// With a maximum of 3, a rise from 1 to 2 leads to LevelTransition, from 2 to 3 to Destruction,
// and a fall from 2 to 1 to GrowthLevelTransition. A running flash takes precedence over these
// changes.
bool CObstacleIdleState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    CObstacle& obstacle = *GetObstacle();
    // Signed and wider than the level, so that -1 can mean "none seen yet" without matching a real
    // level.
    const int64_t iLevel = obstacle.GetLevel();
    const int64_t iMax = obstacle.GetMaxLevel();
    if (m_iLastLevel == -1 && iLevel >= iMax)
    {
        ChangeTo<CObstacleDestructionState>();
    }
    else if (obstacle.GetFlashTime() > 0.0f)
    {
        ChangeTo<CObstacleBeingDestroyedState>();
    }
    else if (m_iLastLevel != -1 && m_iLastLevel != iLevel)
    {
        if (iLevel > m_iLastLevel && iLevel < iMax)
            ChangeTo<CObstacleLevelTransitionState>();
        else if (iLevel > m_iLastLevel)
            ChangeTo<CObstacleDestructionState>();
        else
            ChangeTo<CObstacleGrowthLevelTransitionState>();
    }
    m_iLastLevel = iLevel;
    return true;
}

bool CObstacleBeingDestroyedState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    CObstacle& obstacle = *GetObstacle();
    // Tested before the time, so a flash that ends in the very update the time is up costs no
    // level.
    if (obstacle.GetFlashTime() == 0.0f)
    {
        ChangeTo<CObstacleIdleState>();
        return true;
    }
    // Without a valid template the time is 0, and the first update with the flash running costs a
    // level.
    const float fDestructionTime = obstacle.GetObstacleTemplate().IsValid()
                                       ? obstacle.GetObstacleTemplate()->GetDestructionTime()
                                       : 0.0f;
    if (GetElapsedTime() < fDestructionTime)
        return true;
    // The level is read again after the increase because OnLevelChanged may put it back, as a
    // closed portal does; the state then simply stays.
    const uint32_t uBefore = obstacle.GetLevel();
    obstacle.IncreaseLevel();
    if (obstacle.GetMaxLevel() == obstacle.GetLevel())
        ChangeTo<CObstacleDestructionState>();
    else if (obstacle.GetLevel() != uBefore)
        ChangeTo<CObstacleLevelTransitionState>();
    return true;
}

bool CObstacleLevelTransitionState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        EndTransition();
    return true;
}

bool CObstacleGrowthLevelTransitionState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        EndTransition();
    return true;
}

void CObstacleDestructionState::OnEnter(Base::CState* _pPrevious)
{
    // Level 0 before the animation, so that its plain name plays.
    CTDActorState::OnEnter(_pPrevious);
    GetObstacle()->SetLevel(0);
    PlayStateAnimation();
}

bool CObstacleDestructionState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    // Remove is virtual: a portal uses it to return to Idle instead of leaving the field.
    return RemoveActorWhenAnimationOver();
}
} // namespace TD
