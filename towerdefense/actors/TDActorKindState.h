#pragma once

// TD::CTDActorKindState: the base of the states of one kind of actor (cows,
// creeps, gears, towers). TParams is the family's parameter class, whose field
// ActorMember names the actor:
//
//     class CCowState : public CTDActorKindState<CCow, CCowStateParams, &CCowStateParams::m_pCow>
//
// Every state of the family plays the animation GetAnimationName() names when
// it is entered and keeps its length; ChangeTo and PushTo hand the same actor
// to the next state. The family base keeps its own ZK_DECLARE_TYPE (this
// template adds no type id of its own).

#include "towerdefense/actors/TDActorState.h"

#include "foundation/Assert.h"
#include "foundation/String.h"

#include <vector>

namespace TD
{
template <class TActor, class TParams, TActor* TParams::*ActorMember>
class CTDActorKindState : public CTDActorState
{
public:
    // The actor-state Init; the parameters must be TParams ("Bad cast, object
    // type is not this one" otherwise).
    bool Init(const Base::CStateParams* _pParams) override
    {
        if (!CTDActorState::Init(_pParams))
            return false;
        const TParams* pParams = Base::DynamicCast<TParams>(_pParams, true);
        if (!pParams)
            return false;
        m_pActor = pParams->*ActorMember;
        return true;
    }

    // The base entry, then the state's animation.
    void OnEnter(Base::CState* _pPrevious) override
    {
        CTDActorState::OnEnter(_pPrevious);
        PlayStateAnimation();
    }

    // The animation played on entry.
    virtual const char* GetAnimationName() const = 0;

    // Sets the state's animation again and keeps its length.
    void PlayStateAnimation()
    {
        m_fAnimationLength = m_pActor->SetAnimation(Base::CString(GetAnimationName()));
    }
    float GetAnimationLength() const { return m_fAnimationLength; }

protected:
    bool IsAnimationOver() const { return m_fElapsedTime >= m_fAnimationLength; }
    // Replaces this state by a new T for the same actor.
    template <class T> void ChangeTo() { m_pActor->template ChangeState<T>(TParams(m_pActor)); }
    // Pushes a new T for the same actor over this state.
    template <class T> void PushTo() { m_pActor->template PushState<T>(TParams(m_pActor)); }
    // Once the animation has played, the actor's Remove and false (nothing of
    // the actor or this state may be used afterwards); true before.
    bool RemoveActorWhenAnimationOver()
    {
        if (!IsAnimationOver())
            return true;
        m_pActor->Remove();
        return false;
    }

    TActor* m_pActor = nullptr;
    float m_fAnimationLength = 0.0f;
};

// Appends the animation each state class plays on entry (the GetAnimationName
// of a state made for the purpose, without actor), skipping a state that plays
// none: the kinds' ListPlayedAnimations take their states' names from here.
// Only for states whose name does not depend on their actor.
template <class... TStates> void AppendStateAnimations(std::vector<Base::CString>& _Names)
{
    const auto append = [&](const char* _pName)
    {
        if (_pName && *_pName)
            _Names.emplace_back(_pName);
    };
    (append(TStates().GetAnimationName()), ...);
}
} // namespace TD
