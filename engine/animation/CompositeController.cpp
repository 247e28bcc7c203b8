/*
 * Animates a private skeleton copy through one track and lets that track's messages grow a tree of
 * further controllers under its joints. SetAnimation makes or reuses the track and plays it; its
 * messages return through OnAnimationMessage, which calls Import or SetImportedAnimation. The host
 * also hears its elements' tracks end, and m_TrackOwners tells OnTrackEnded which element that
 * was. Two subscriptions to the data's loaded event cover late data: one builds the skeleton, the
 * other links an element to its host. m_Children owns the elements but the player owns the tracks,
 * so subscriptions are dropped before a controller goes.
 */
#include "engine/animation/CompositeController.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationServices.h"
#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/Skin.h"
#include "engine/animation/SkinData.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/HierarchicalName.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The parameter at the index, or the empty text when the message has fewer.
const Base::CString& Parameter(const CAnimationMessage& _Message, size_t _uIndex)
{
    // Static because the function returns a reference, which has to outlive the call.
    static const Base::CString s_strEmpty;
    return _uIndex < _Message.m_ParamArray.size() ? _Message.m_ParamArray[_uIndex] : s_strEmpty;
}

constexpr int32_t ImportMessage = 2;
constexpr int32_t SetAnimationMessage = 4;
} // namespace

CCompositeController* CCompositeController::Create(const CTypedResourceHandle<CCompositeControllerData>& _Data)
{
    if (!_Data.IsValid())
        return nullptr;
    if (_Data.Get()->IsKindOf(CSkinData::StaticTypeId()))
        return new CSkin(CTypedResourceHandle<CSkinData>(_Data));
    return new CCompositeController(_Data);
}

CCompositeController::CCompositeController(const CTypedResourceHandle<CCompositeControllerData>& _Data)
    : m_MessageSubscriber(this, &CCompositeController::OnAnimationMessage),
      m_EndedSubscriber(this, &CCompositeController::OnTrackEnded),
      m_LoopedSubscriber(this, &CCompositeController::OnTrackLooped),
      m_LoadedSubscriber(this, &CCompositeController::OnDataLoaded), m_Data(_Data),
      m_ImportLoadedSubscriber(this, &CCompositeController::OnImportedDataLoaded)
{
    if (!m_Data.IsValid())
        return;
    if (m_Data->IsLoaded())
        OnDataLoaded();
    else
    {
        // Records that the subscription exists, so that the destructor and OnDataLoaded unregister
        // only what was registered.
        m_bWaitingForData = true;
        m_Data->RegisterToEventLoaded(&m_LoadedSubscriber);
    }
}

CCompositeController::~CCompositeController()
{
    if (m_bWaitingForData)
        m_Data->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    if (m_pImportJoint)
        m_Data->UnregisterFromEventLoaded(&m_ImportLoadedSubscriber);
    // The elements go first because their roots hang under joints of this skeleton, and the
    // skeleton goes last because the track holds a pointer to its root.
    RemoveAllImported();
    DestroyTrack();
    m_pSkeleton.reset();
}

CAnimationPlayer& CCompositeController::GetPlayer()
{
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    CAnimationPlayer* pPlayer = pServices ? pServices->GetAnimationPlayer() : nullptr;
    ZK_CHECK(pPlayer != nullptr, "Animations need the application's animation player");
    return *pPlayer;
}

void CCompositeController::OnDataLoaded()
{
    if (m_bWaitingForData)
    {
        m_bWaitingForData = false;
        m_Data->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    }
    // The skeleton is built once: replacing it would free the root that the track and a host joint
    // may already point to.
    if (m_pSkeleton)
        return;
    m_pSkeleton = std::make_unique<CSkeleton>();
    *m_pSkeleton = *m_Data->GetSkeleton();
    // A track made before the data arrived has a null root, which kept its Update from moving the
    // clock. Setting the root lets it run from the next update.
    if (m_pTrack)
        m_pTrack->SetRoot(m_pSkeleton->GetRoot());
}

void CCompositeController::DestroyTrack()
{
    if (!m_pTrack)
        return;
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    CAnimationPlayer* pPlayer = pServices ? pServices->GetAnimationPlayer() : nullptr;
    // Without the player the track went with it.
    if (pPlayer)
    {
        // Unsubscribed before the track is handed back, because the player deletes it only on a
        // later update and the track could otherwise raise events on a destroyed controller.
        m_pTrack->UnregisterFromEventMessage(&m_MessageSubscriber);
        m_pTrack->UnregisterFromEventLooped(&m_LoopedSubscriber);
        m_pTrack->UnregisterFromEventEnded(&m_EndedSubscriber);
        pPlayer->DestroyTrack(m_pTrack);
    }
    m_pTrack = nullptr;
}

void CCompositeController::Render(CRenderer& _Renderer)
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->Render(_Renderer);
}

void CCompositeController::SetAnimation(const CTypedResourceHandle<CAnimation>& _Animation, bool _bLoop)
{
    // Cleared before Play, which can raise messages at once: with the flag still set from an
    // earlier animation, an Import at time 0 would be passed on as an event instead of being acted
    // on.
    m_bLooped = false;
    CAnimationPlayer& Player = GetPlayer();
    if (m_pTrack)
        Player.ChangeTrackAnimation(m_pTrack, _Animation);
    else
    {
        m_pTrack = Player.CreateTrack(m_pSkeleton ? m_pSkeleton->GetRoot() : nullptr, _Animation);
        // Subscribed before Play, so that messages due at time 0 are received.
        m_pTrack->RegisterToEventMessage(&m_MessageSubscriber);
        m_pTrack->RegisterToEventLooped(&m_LoopedSubscriber);
        m_pTrack->RegisterToEventEnded(&m_EndedSubscriber);
    }
    m_pTrack->Play(_bLoop);
}

void CCompositeController::PlayAnimation(bool _bLoop)
{
    if (m_pTrack)
        m_pTrack->Play(_bLoop);
}

void CCompositeController::StopAnimation()
{
    if (m_pTrack)
        m_pTrack->Stop();
}

void CCompositeController::SetAnimationTime(float _fTime)
{
    if (m_pTrack)
        m_pTrack->SetTime(_fTime);
}

void CCompositeController::SetAnimationSpeed(float _fSpeed)
{
    if (m_pTrack)
        m_pTrack->SetSpeed(_fSpeed);
}

const CTypedResourceHandle<CAnimation>& CCompositeController::GetAnimation() const
{
    static const CTypedResourceHandle<CAnimation> s_Empty;
    return m_pTrack ? m_pTrack->GetAnimation() : s_Empty;
}

Maths::CFloat3 CCompositeController::GetPivotPosition() const
{
    if (!m_pSkeleton)
        return Maths::CFloat3(0.0f, 0.0f, 0.0f);
    static const Base::CString s_strPivot("Pivot");
    const CJoint* pPivot = m_pSkeleton->GetRoot()->FindDescendantByRelativeName(s_strPivot);
    if (!pPivot)
        return Maths::CFloat3(0.0f, 0.0f, 0.0f);
    return pPivot->GetWorldTransformation().GetTranslation();
}

void CCompositeController::SetPosition(const Maths::CFloat3& _vPosition)
{
    if (m_pSkeleton)
        m_pSkeleton->GetRoot()->SetPosition(_vPosition);
}

void CCompositeController::OnTrackLooped(CAnimationTrack* _pTrack)
{
    if (_pTrack == m_pTrack)
        m_bLooped = true;
}

void CCompositeController::OnAnimationMessage(CAnimationTrack* _pTrack, const CAnimationMessage& _Message)
{
    if (_pTrack != m_pTrack)
        return;
    // Limited to the first pass, since an Import repeated on every loop would add another element
    // each time, or fail the duplicate name check. The track raises Looped before it applies the
    // keys of the new pass, so the flag is already set for that pass's first messages.
    if (!m_bLooped)
    {
        if (_Message.m_iMessageTypeID == ImportMessage)
        {
            // Parameter 1 is the joint name and parameter 2 the instance name. A message with only
            // two parameters reads an empty instance name and so imports an unnamed element.
            Import(CTypedResourceHandle<CCompositeControllerData>(_Message.m_ResourceUsed), Parameter(_Message, 1),
                   Parameter(_Message, 2));
            return;
        }
        if (_Message.m_iMessageTypeID == SetAnimationMessage)
        {
            // Parameters 1 to 3 are the loop flag, the destroy-at-end flag and the instance name.
            // With only three parameters the name is empty and the last imported element is used.
            SetImportedAnimation(CTypedResourceHandle<CAnimation>(_Message.m_ResourceUsed),
                                 Base::ConvertToBool(Parameter(_Message, 1)),
                                 Base::ConvertToBool(Parameter(_Message, 2)), Parameter(_Message, 3));
            return;
        }
    }
    m_EventAnimationMessage.Raise(_Message);
}

CCompositeController* CCompositeController::Import(const CTypedResourceHandle<CCompositeControllerData>& _Data,
                                                   const Base::CString& _strJointName,
                                                   const Base::CString& _strInstanceName)
{
    if (!_Data.IsValid())
        return nullptr;
    CJoint* pJoint =
        m_pSkeleton ? m_pSkeleton->GetRoot()->FindDescendant(Base::CHierarchicalName(_strJointName)) : nullptr;
    // Both checks stand before Create, at a point where neither m_Children nor m_NamedChildren has
    // changed.
    ZK_CHECK_AS(pJoint, "pJoint", "Unkown joint name '" + _strJointName + "' in Import Message ");
    ZK_CHECK_AS(_strInstanceName.IsEmpty() || m_NamedChildren.find(_strInstanceName) == m_NamedChildren.end(),
                "m_NamedChildren.Find(_strInstanceName) == m_NamedChildren.End()",
                "An element imported named '" + _strInstanceName + "' already exist in the controller!");

    CCompositeController* pElement = Create(_Data);
    m_Children.push_back(pElement);
    if (!_strInstanceName.IsEmpty())
        m_NamedChildren[_strInstanceName] = pElement;
    pElement->m_pHost = this;
    if (pElement->m_pSkeleton)
        pElement->LinkUnder(pJoint);
    else
    {
        // Linked when the element's data has loaded, after the element's own
        // subscribers have built its skeleton (and a skin's geometry).
        pElement->m_pImportJoint = pJoint;
        pElement->m_Data->RegisterToEventLoaded(&pElement->m_ImportLoadedSubscriber);
    }
    return pElement;
}

void CCompositeController::LinkUnder(CJoint* _pJoint)
{
    m_pImportJoint = nullptr;
    // Done before AddChild, so that the host joint's transformation does not enter the pivot's
    // world position. With the root at the origin and the pivot at (1, 2, 0), the root moves to
    // (-1, -2, 0) and the pivot lands on (0, 0, 0).
    SetPosition(-GetPivotPosition());
    _pJoint->AddChild(m_pSkeleton->GetRoot());
}

void CCompositeController::OnImportedDataLoaded()
{
    m_Data->UnregisterFromEventLoaded(&m_ImportLoadedSubscriber);
    // Copied because LinkUnder clears the member, which is also what makes IsLinked true.
    CJoint* pJoint = m_pImportJoint;
    if (!pJoint)
        return;
    // LinkUnder dereferences the skeleton, so it is built here if the element's own loaded
    // subscriber has not done so yet.
    if (!m_pSkeleton)
        OnDataLoaded();
    LinkUnder(pJoint);
}

void CCompositeController::Unlink()
{
    // An element is either still waiting for its data, with a subscription to drop, or linked,
    // with a root to detach. Detaching keeps the host joint from pointing at a root that is freed
    // along with the element.
    if (m_pImportJoint)
    {
        m_Data->UnregisterFromEventLoaded(&m_ImportLoadedSubscriber);
        m_pImportJoint = nullptr;
    }
    else if (m_pSkeleton)
    {
        CJoint* pRoot = m_pSkeleton->GetRoot();
        if (CJoint* pParent = pRoot->GetParent())
            pParent->RemoveChild(pRoot);
    }
    m_pHost = nullptr;
}

void CCompositeController::SetImportedAnimation(const CTypedResourceHandle<CAnimation>& _Animation, bool _bLoop,
                                                bool _bDestroyAtEnd, const Base::CString& _strInstanceName)
{
    ZK_CHECK_AS(!m_Children.empty(), "m_Children.GetSize() > 0",
                "Animation message sent but no skin has been imported");
    CCompositeController* pElement = m_Children.back();
    if (!_strInstanceName.IsEmpty())
    {
        pElement = FindImported(_strInstanceName);
        ZK_CHECK_AS(pElement, "0",
                    "SetAnim message did not found element imported with the name '" + _strInstanceName + "'");
    }
    pElement->SetAnimation(_Animation, _bLoop);
    // Follows SetAnimation because an element has no track until its first animation is set.
    m_TrackOwners[pElement->m_pTrack] = pElement;
    // Removed before being added, so that an element reusing its track does not carry the host's
    // subscriber twice and report one end two times.
    pElement->m_pTrack->UnregisterFromEventEnded(&m_EndedSubscriber);
    pElement->m_pTrack->RegisterToEventEnded(&m_EndedSubscriber);
    pElement->m_bDestroyAtEnd = _bDestroyAtEnd;
}

void CCompositeController::OnTrackEnded(CAnimationTrack* _pTrack)
{
    // The same subscriber sits on the own track and on the elements' tracks, so the pointer
    // decides which case this is.
    if (_pTrack == m_pTrack)
    {
        m_EventAnimationEnded.Raise();
        return;
    }
    const auto it = m_TrackOwners.find(_pTrack);
    if (it == m_TrackOwners.end())
        return;
    CCompositeController* pElement = it->second;
    // Erased so that one SetImportedAnimation answers to one end; a later end of the same track is
    // ignored until the host sets an animation on it again. The iterator is not used after this,
    // as RemoveImported also erases from the map.
    m_TrackOwners.erase(it);
    if (pElement->m_bDestroyAtEnd)
        RemoveImported(pElement);
}

void CCompositeController::RemoveImported(CCompositeController* _pElement)
{
    // Only direct elements are found; a pointer to anything else, including an element of an
    // element, is ignored.
    const auto it = std::find(m_Children.begin(), m_Children.end(), _pElement);
    if (it == m_Children.end())
        return;
    _pElement->Unlink();
    // The element's destructor removes only the element's own subscribers, so the host's has to be
    // taken off here while the track pointer is still at hand.
    if (_pElement->m_pTrack)
        _pElement->m_pTrack->UnregisterFromEventEnded(&m_EndedSubscriber);
    m_Children.erase(it);
    // The element's track is deleted at the player's next update, and its
    // address may then be reused: no entry may outlive the element.
    std::erase_if(m_TrackOwners, [_pElement](const auto& _Entry) { return _Entry.second == _pElement; });
    std::erase_if(m_NamedChildren, [_pElement](const auto& _Entry) { return _Entry.second == _pElement; });
    // Comes last because the lookups above compare against this pointer. The destructor removes
    // the element's own imports in turn, so a whole branch goes with it.
    delete _pElement;
}

void CCompositeController::RemoveAllImported()
{
    // Takes the front element each time because RemoveImported erases from the vector, which would
    // invalidate an iterator over it.
    while (!m_Children.empty())
        RemoveImported(m_Children.front());
    m_TrackOwners.clear();
}

CCompositeController* CCompositeController::FindImported(const Base::CString& _strInstanceName) const
{
    // Import stores only names that are not empty, so an empty name gives null here.
    const auto it = m_NamedChildren.find(_strInstanceName);
    return it == m_NamedChildren.end() ? nullptr : it->second;
}
} // namespace Engine
