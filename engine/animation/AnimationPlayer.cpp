/*
 * Runs animation tracks as child actors and passes the messages they raise to registered handlers.
 * One subscriber serves all tracks: CreateTrack attaches it and DestroyTrack detaches it before
 * queueing the track. Update drains that queue only after the children have run, so a track
 * destroyed during the update is not deleted while it is still executing.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/animation/AnimationMessageHandler.h"
#include "foundation/Assert.h"
#include "foundation/Conversions.h"

#include <algorithm>

namespace Engine
{
CAnimationPlayer::CAnimationPlayer() : m_MessageSubscriber(this, &CAnimationPlayer::OnTrackMessage) {}

CAnimationPlayer::~CAnimationPlayer()
{
    // Handlers go first and the list is emptied, so a message raised while the tracks are
    // destroyed finds no deleted handler.
    for (CAnimationMessageHandler* pHandler : m_Handlers)
        delete pHandler;
    m_Handlers.clear();
    // Pending tracks are still children, so DestroyAllChildren deletes them; deleting them from
    // this list too would free them twice.
    m_PendingTracks.clear();
    // Every child is a track: those still playing and those destroyed.
    DestroyAllChildren();
}

bool CAnimationPlayer::Update(float _fDt)
{
    const bool bActive = CActor::Update(_fDt);
    DeletePendingTracks();
    return bActive;
}

void CAnimationPlayer::DeletePendingTracks()
{
    // A track's deletion raises nothing, but take the list first all the same.
    std::vector<CAnimationTrack*> Tracks;
    // Tracks queued during the loop land in the emptied member list and wait for the next call, so
    // the list being walked does not change.
    Tracks.swap(m_PendingTracks);
    for (CAnimationTrack* pTrack : Tracks)
        DestroyChild(pTrack);
}

CAnimationTrack* CAnimationPlayer::CreateTrack(CJoint* _pRoot,
                                               const CTypedResourceHandle<CAnimation>& _Animation)
{
    CAnimationTrack* pTrack = new CAnimationTrack(_pRoot, _Animation);
    AddChild(pTrack);
    pTrack->RegisterToEventMessage(&m_MessageSubscriber);
    return pTrack;
}

void CAnimationPlayer::DestroyTrack(CAnimationTrack* _pTrack)
{
    if (!_pTrack)
        return;
    ZK_CHECK(_pTrack->GetParent() == this, "The track to destroy is not a track of this player");
    // A repeated request must not queue the track again, or it would be destroyed twice.
    if (std::find(m_PendingTracks.begin(), m_PendingTracks.end(), _pTrack) != m_PendingTracks.end())
        return;
    // Unsubscribed before Deactivate, so nothing that call might raise reaches the handlers.
    _pTrack->UnregisterFromEventMessage(&m_MessageSubscriber);
    _pTrack->Deactivate();
    m_PendingTracks.push_back(_pTrack);
}

void CAnimationPlayer::ChangeTrackAnimation(CAnimationTrack* _pTrack,
                                            const CTypedResourceHandle<CAnimation>& _Animation)
{
    if (!_pTrack || _Animation == _pTrack->GetAnimation())
        return;
    _pTrack->ResetTime();
    _pTrack->SetAnimation(_Animation);
}

void CAnimationPlayer::AddMessageHandler(CAnimationMessageHandler* _pHandler)
{
    // Null is dropped here so that the loops can use each entry unchecked. Add a handler only
    // once, since the destructor deletes every entry.
    if (_pHandler)
        m_Handlers.push_back(_pHandler);
}

CAnimationMessageHandler* CAnimationPlayer::GetMessageHandler(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Handlers.size(), "Message handler index out of range");
    return m_Handlers[_uIndex];
}

int32_t CAnimationPlayer::GetMessageTypeID(const Base::CString& _strName) const
{
    for (const CAnimationMessageHandler* pHandler : m_Handlers)
        if (pHandler->GetName() == _strName)
            return pHandler->GetMessageTypeId();
    // FailCheck must not return, as this path has no value to give back.
    Base::FailCheck("0", "'" + _strName + "' is an unknown messageType");
}

const Base::CString& CAnimationPlayer::GetMessageName(int32_t _iTypeId) const
{
    for (const CAnimationMessageHandler* pHandler : m_Handlers)
        if (pHandler->GetMessageTypeId() == _iTypeId)
            return pHandler->GetName();
    // The cast makes a negative id print as a large number: -1 shows as 4294967295.
    Base::FailCheck("0",
                    "Type " + Base::ConvertToString(uint32_t(_iTypeId)) + " is an unknown message Type ID");
}

void CAnimationPlayer::OnTrackMessage(CAnimationTrack* /*_pTrack*/, const CAnimationMessage& _Message)
{
    for (CAnimationMessageHandler* pHandler : m_Handlers)
    {
        if (pHandler->GetMessageTypeId() == _Message.m_iMessageTypeID)
        {
            pHandler->Process(_Message);
            return;
        }
    }
}
} // namespace Engine
