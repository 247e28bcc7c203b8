/*
 * Drives an obstacle through spawning, idling, being zapped or drilled, changing level and being
 * destroyed. Idle is the hub: it watches the obstacle's flash time and level and picks the next
 * state, and both transitions lead back to it or, while the flash runs, to being destroyed. The
 * states share nothing but the obstacle, whose pointer passes from one to the next in the
 * parameters. Each Update runs the base update first and stops at once when that returns false.
 */
#include "towerdefense/kinds/ObstacleStates.h"

#include "towerdefense/kinds/Obstacle.h"

#include "foundation/Assert.h"
#include "foundation/Random.h"

namespace TD
{
namespace
{
// The end of a transition: back to being destroyed while the flash runs.
void ObstacleEndTransition(CObstacleState& _State)
{
    CObstacle& obstacle = *_State.GetObstacle();
    if (obstacle.GetFlashTime() > 0.0f)
        obstacle.ChangeState<CObstacleBeingDestroyedState>(_State.GetObstacleParams());
    else
        obstacle.ChangeState<CObstacleIdleState>(_State.GetObstacleParams());
}
} // namespace

CObstacleStateParams::CObstacleStateParams(CObstacle* _pObstacle)
    : CTDActorStateParams(_pObstacle), m_pObstacle(_pObstacle)
{
}

bool CObstacleState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    // The cast rejects parameters of another kind, so a state that passed Init has its obstacle
    // pointer from real obstacle parameters.
    const CObstacleStateParams* pParams = Base::DynamicCast<CObstacleStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_pObstacle = pParams->m_pObstacle;
    return true;
}

void CObstacleSpawnState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    m_fLength = GetObstacle()->SetAnimation("Spawn");
}

bool CObstacleSpawnState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetObstacle()->ChangeState<CObstacleIdleState>(GetObstacleParams());
    return true;
}

void CObstacleIdleState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    m_fLength = GetObstacle()->SetAnimation("Idle");
    // -1 means that no level has been seen since entry. A level changed during another state is
    // therefore not taken for a change on the first update here.
    m_iLastLevel = -1;
    // With no state before it, the idle starts at a random point between 0 and its length, so
    // obstacles set down together do not move in step.
    if (!_pPrevious)
        GetObstacle()->SetAnimationTime(
            Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, m_fLength)));
}

bool CObstacleIdleState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    CObstacle& obstacle = *GetObstacle();
    // Signed 64 bits hold the -1 mark beside any 32-bit level without wrapping.
    const int64_t iLevel = obstacle.GetLevel();
    const int64_t iMax = obstacle.GetMaxLevel();
    // The order of the branches matters: an obstacle already at its maximum on the first update is
    // destroyed even if it flashes, and a running flash goes before a change of level.
    if (m_iLastLevel == -1 && iLevel >= iMax)
    {
        obstacle.ChangeState<CObstacleDestructionState>(GetObstacleParams());
    }
    else if (obstacle.GetFlashTime() > 0.0f)
    {
        obstacle.ChangeState<CObstacleBeingDestroyedState>(GetObstacleParams());
    }
    else if (m_iLastLevel != -1 && m_iLastLevel != iLevel)
    {
        // With a maximum of 2, a rise from 0 to 1 plays the level transition, 1 to 2 the
        // destruction, and a fall from 1 to 0 the growth transition.
        if (iLevel > m_iLastLevel && iLevel < iMax)
            obstacle.ChangeState<CObstacleLevelTransitionState>(GetObstacleParams());
        else if (iLevel > m_iLastLevel)
            obstacle.ChangeState<CObstacleDestructionState>(GetObstacleParams());
        else
            obstacle.ChangeState<CObstacleGrowthLevelTransitionState>(GetObstacleParams());
    }
    m_iLastLevel = iLevel;
    return true;
}

void CObstacleBeingDestroyedState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    m_fLength = GetObstacle()->SetAnimation("BeingDestroyed");
}

bool CObstacleBeingDestroyedState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    CObstacle& obstacle = *GetObstacle();
    if (obstacle.GetFlashTime() == 0.0f)
    {
        obstacle.ChangeState<CObstacleIdleState>(GetObstacleParams());
        return true;
    }
    // Without a valid template the time is 0, so the first update with the flash running already
    // raises the level.
    const float fDestructionTime = obstacle.GetObstacleTemplate().IsValid()
                                       ? obstacle.GetObstacleTemplate()->GetDestructionTime()
                                       : 0.0f;
    if (GetElapsedTime() < fDestructionTime)
        return true;
    const uint32_t uBefore = obstacle.GetLevel();
    obstacle.IncreaseLevel();
    // With a maximum of 2, level 0 becomes 1 and plays the transition, while 1 becomes 2 and is
    // destroyed. If the level did not move, the state stays and tries again on the next update.
    if (obstacle.GetMaxLevel() == obstacle.GetLevel())
        obstacle.ChangeState<CObstacleDestructionState>(GetObstacleParams());
    else if (obstacle.GetLevel() != uBefore)
        obstacle.ChangeState<CObstacleLevelTransitionState>(GetObstacleParams());
    return true;
}

void CObstacleLevelTransitionState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    m_fLength = GetObstacle()->SetAnimation("DestructionTransition");
}

bool CObstacleLevelTransitionState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        ObstacleEndTransition(*this);
    return true;
}

void CObstacleGrowthLevelTransitionState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    m_fLength = GetObstacle()->SetAnimation("GrowthTransition");
}

bool CObstacleGrowthLevelTransitionState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        ObstacleEndTransition(*this);
    return true;
}

void CObstacleDestructionState::OnEnter(Base::CState* _pPrevious)
{
    CObstacleState::OnEnter(_pPrevious);
    // Update below looks only at the time, so the lowered level cannot call the destruction off.
    GetObstacle()->SetLevel(0);
    m_fLength = GetObstacle()->SetAnimation("Destruction");
}

bool CObstacleDestructionState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
    {
        // False tells the caller to stop, as the obstacle has just been removed.
        GetObstacle()->Remove();
        return false;
    }
    return true;
}
} // namespace TD
