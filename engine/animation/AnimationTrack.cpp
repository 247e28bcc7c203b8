/*
 * Moves a clock along one animation and replays its keys and messages through two cursors that go
 * forward until a rewind. Update advances the clock and then calls ApplyKeys, while Play calls
 * ApplyKeys at the current time. Stop, a loop wrap, ResetTime and a backward SetTime all go
 * through Rewind. The cursor scans end at the first later entry, so keys and messages need to be
 * sorted by time.
 */
#include "engine/animation/AnimationTrack.h"

#include "engine/animation/Joint.h"
#include "foundation/Assert.h"

namespace Engine
{
CAnimationTrack::CAnimationTrack(CJoint* _pRoot, const CTypedResourceHandle<CAnimation>& _Animation)
    : m_pRoot(_pRoot), m_Animation(_Animation)
{
    Deactivate();
}

CAnimationTrack::~CAnimationTrack() = default;

void CAnimationTrack::Rewind()
{
    m_fTime = 0.0f;
    m_uKeyCursor = 0;
    m_uMessageCursor = 0;
    // Only a difference from a saved copy is tested, so the unsigned counter may wrap around.
    ++m_uRewinds;
}

void CAnimationTrack::ResetTime()
{
    Rewind();
}

void CAnimationTrack::SetAnimation(const CTypedResourceHandle<CAnimation>& _Animation)
{
    m_Animation = _Animation;
    // Counted as a rewind although the cursors stay, so that a message loop running in ApplyKeys
    // does not go on with the new animation.
    ++m_uRewinds;
}

bool CAnimationTrack::Update(float _fDt)
{
    if (!CActor::Update(_fDt))
        return false;
    const CAnimation* pAnimation = m_Animation.Get();
    if (!pAnimation || !pAnimation->IsLoaded() || !m_pRoot)
        return false;

    const float fLength = pAnimation->GetLength();
    if (fLength < m_fTime)
    {
        if (!m_bLoop)
        {
            Stop();
            return true;
        }
        // Saved before Rewind zeroes the clock. With length 2.0 and clock 2.1 the new pass starts
        // at 0.1, and the step below is added to that.
        const float fTime = m_fTime - fLength;
        Rewind();
        m_fTime = fTime;
        m_EventLooped.Raise(this);
        // A subscriber may have stopped or paused the track.
        if (!IsActive())
            return true;
    }
    m_fTime = m_fSpeed * _fDt + m_fTime;
    ApplyKeys();
    return true;
}

void CAnimationTrack::ApplyKeys()
{
    // The handle keeps the animation alive while subscribers may change it.
    const CTypedResourceHandle<CAnimation> Animation = m_Animation;
    const CAnimation* pAnimation = Animation.Get();
    if (!pAnimation || !pAnimation->IsLoaded() || !m_pRoot)
        return;

    // With key times 0, 0.5 and 1.0, cursor 1 and clock 0.7, the end is 2 and only key 1 is
    // applied.
    uint32_t uKeyEnd = m_uKeyCursor;
    while (uKeyEnd < pAnimation->GetKeyCount() && pAnimation->GetKey(uKeyEnd).m_fTime <= m_fTime)
        ++uKeyEnd;
    uint32_t uMessageEnd = m_uMessageCursor;
    while (uMessageEnd < pAnimation->GetMessageCount() &&
           pAnimation->GetMessage(uMessageEnd).m_fTime <= m_fTime)
        ++uMessageEnd;

    for (; m_uKeyCursor < uKeyEnd; ++m_uKeyCursor)
    {
        const CAnimationKey& Key = pAnimation->GetKey(m_uKeyCursor);
        CJoint* pJoint = m_pRoot->FindDescendant(Key.m_JointName);
        ZK_CHECK_AS(pJoint, "pJoint",
                    "Joint Named " + Key.m_JointName.GetString() + " is not found in the skin while playing" +
                        pAnimation->GetFileName().GetFullFileName());
        pJoint->SetTransformation(Key.m_Transformation);
        pJoint->SetColor(Key.m_Color);
    }

    const uint32_t uRewinds = m_uRewinds;
    while (m_uMessageCursor < uMessageEnd)
    {
        const CAnimationMessage& Message = pAnimation->GetMessage(m_uMessageCursor);
        ++m_uMessageCursor;
        m_EventMessage.Raise(this, Message);
        if (m_uRewinds != uRewinds)
            break;
    }
}

void CAnimationTrack::Play(bool _bLoop)
{
    Activate();
    // Cleared before ApplyKeys, since a message subscriber may call Stop, which does nothing while
    // the flag is set.
    m_bStopped = false;
    m_bLoop = _bLoop;
    ApplyKeys();
}

void CAnimationTrack::Stop()
{
    if (m_bStopped)
        return;
    // Set before Ended is raised, so a Stop from a subscriber returns at once.
    m_bStopped = true;
    Deactivate();
    Rewind();
    m_EventEnded.Raise(this);
}

void CAnimationTrack::Pause()
{
    Deactivate();
}

void CAnimationTrack::SetTime(float _fTime)
{
    const CAnimation* pAnimation = m_Animation.Get();
    const float fLength = pAnimation ? pAnimation->GetLength() : 0.0f;
    // Written as a negation so that a NaN time is ignored too.
    if (!(fLength > _fTime))
        return;
    if (_fTime < m_fTime)
        Rewind();
    m_fTime = _fTime;
}
} // namespace Engine
