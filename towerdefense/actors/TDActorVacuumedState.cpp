/*
 * Moves an actor to its vacuum target in the time its animation lasts, then removes it. OnEnter
 * fixes the travel time; Update recomputes the step from the time left, so uneven frame times
 * still end on schedule.
 */
#include "towerdefense/actors/TDActorVacuumedState.h"

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include "foundation/Logger.h"

#include <algorithm>

namespace TD
{
void CTDActorVacuumedState::OnEnter(Base::CState* _pPrevious)
{
    CTDActorState::OnEnter(_pPrevious);
    CTDActor* pActor = GetActor();
    m_fTravelTime = pActor ? pActor->SetAnimation(AnimationName) : 0.0f;
}

bool CTDActorVacuumedState::Update(float _fDt)
{
    if (!CTDActorState::Update(_fDt))
        return false;
    CTDActor* pActor = GetActor();
    if (!pActor)
        return false;
    // With 0.5 s left and a step of 0.1 s the share is 0.2: an x of 0 with its target at 10
    // becomes 2.
    const float fRemaining = m_fTravelTime - GetElapsedTime();
    // The share of the way left that this step covers; it never goes past the
    // target.
    const float fShare = fRemaining > 0.0f ? std::min(1.0f, _fDt / fRemaining) : 1.0f;
    const Maths::CFloat2& vPosition = pActor->GetPosition();
    const Maths::CFloat2& vTarget = pActor->GetVacuumTarget();
    // Starting from the target lets an axis that has already arrived keep its value while the
    // other still moves.
    Maths::CFloat2 vNew = vTarget;
    bool bMoving = false;
    if (fRemaining > 0.0f && vPosition.x != vTarget.x)
    {
        vNew.x = vPosition.x + (vTarget.x - vPosition.x) * fShare;
        bMoving = true;
    }
    if (fRemaining > 0.0f && vPosition.y != vTarget.y)
    {
        vNew.y = vPosition.y + (vTarget.y - vPosition.y) * fShare;
        bMoving = true;
    }
    if (bMoving)
    {
        pActor->SetPosition(vNew);
        return true;
    }
    // This state is among those popped, so the code below uses only the local actor pointer and no
    // member.
    pActor->PopAllStates();
    if (Base::CActor* pParent = pActor->GetParent())
    {
        pParent->DestroyChild(pActor);
    }
    else
    {
        Base::CLogger::GetInstance().Log(
            "A vacuumed actor of the template \"" +
                (pActor->GetTemplate().IsValid() ? pActor->GetTemplate()->GetName() : Base::CString()) +
                "\" has no parent to destroy it: it only stops",
            Base::LogLevel::Warning);
    }
    return false;
}
} // namespace TD
