/*
 * Runs a cinematic as a chain of events. Loading the data builds the figure, Play starts the
 * current scene on it, and the figure's ended event leads through OnAnimationEnded to NextScene or
 * to the final stop and release. The display node holds this object as its value while it plays,
 * which connects it to Render. Operations that can raise events hold a CBusy, so that the player
 * does not delete the object beneath them.
 */
#include "engine/animation/Rtc.h"

#include "engine/animation/AnimationServices.h"
#include "engine/animation/CompositeController.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/render/Renderer.h"

namespace Engine
{
// Marks the cinematic busy for the scope.
class CRtc::CBusy
{
public:
    // A count instead of a flag, because operations nest: OnAnimationEnded holds one and NextScene
    // takes another, so it goes 1, 2, 1, 0 and the object stays busy until the outermost returns.
    explicit CBusy(CRtc& _Rtc) : m_Rtc(_Rtc) { ++m_Rtc.m_uBusy; }
    ~CBusy() { --m_Rtc.m_uBusy; }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    CRtc& m_Rtc;
};

CRtc::CRtc(const CTypedResourceHandle<CRtcData>& _Data)
    : m_LoadedSubscriber(this, &CRtc::OnLoaded), m_Data(_Data),
      m_AnimationEndedSubscriber(this, &CRtc::OnAnimationEnded)
{
    if (m_Data.IsValid())
    {
        if (m_Data->IsLoaded())
            OnLoaded();
        else
        {
            // Records that the subscriber is registered, so that OnLoaded or the destructor,
            // whichever comes first, unregisters it.
            m_bWaitingForData = true;
            m_Data->RegisterToEventLoaded(&m_LoadedSubscriber);
        }
    }
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    if (CDisplayTree* pTree = pServices ? pServices->GetDisplayTree() : nullptr)
        m_pDisplayNode = pTree->GetRoot()->AddNewChildOnEnd();
}

CRtc::~CRtc()
{
    if (m_bWaitingForData)
        m_Data->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    // The subscriber is a member of this object and the event belongs to the figure, so they are
    // parted while both exist.
    if (m_pFigure)
        m_pFigure->UnregisterFromEventAnimationEnded(&m_AnimationEndedSubscriber);
    DeleteDisplayNode();
    delete m_pFigure;
    m_pFigure = nullptr;
}

void CRtc::OnLoaded()
{
    if (m_bWaitingForData)
    {
        m_bWaitingForData = false;
        m_Data->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    }
    m_pFigure = CCompositeController::Create(m_Data->GetCompositeController());
    if (m_pFigure)
        m_pFigure->RegisterToEventAnimationEnded(&m_AnimationEndedSubscriber);
    // Set here when Play was called before the load: that call could do no more than leave the
    // flag, so it is repeated now that the figure has been made.
    if (m_bPlaying)
    {
        m_bPlaying = false;
        Play();
    }
}

void CRtc::Play()
{
    CBusy Busy(*this);
    m_bPlaying = true;
    if (!IsDataLoaded())
        return;
    if (!m_pFigure || m_uSceneIndex >= m_Data->GetSceneCount())
    {
        m_bPlaying = false;
        m_uSceneIndex = 0;
        Release();
        RaiseEnded(false);
        return;
    }
    StartScene();
    if (m_pDisplayNode)
        m_pDisplayNode->SetValue(this);
}

// Needs a figure and a scene index below the count; the callers check both.
void CRtc::StartScene()
{
    const CRtcScene& Scene = m_Data->GetScene(m_uSceneIndex);
    m_pFigure->SetAnimation(Scene.m_Animation, Scene.m_bLoop);
}

void CRtc::Stop()
{
    CBusy Busy(*this);
    // Cleared first: the Ended event of the stopped animation moves nothing on.
    m_bPlaying = false;
    if (IsDataLoaded())
    {
        if (m_pFigure)
            m_pFigure->StopAnimation();
        if (m_pDisplayNode)
            m_pDisplayNode->SetValue(nullptr);
    }
    m_uSceneIndex = 0;
}

bool CRtc::IsLastScene() const
{
    return !IsDataLoaded() || m_uSceneIndex + 1 >= m_Data->GetSceneCount();
}

bool CRtc::NextScene()
{
    CBusy Busy(*this);
    // Adding to the index avoids the unsigned wrap of count minus one when there are no scenes.
    // With three scenes, index 1 moves on (2 < 3) and index 2 does not.
    if (!IsDataLoaded() || m_uSceneIndex + 1 >= m_Data->GetSceneCount())
        return false;
    // Must precede the increment, since the flag belongs to the scene that is ending.
    if (m_pFigure && m_Data->GetScene(m_uSceneIndex).m_bCleanAtEnd)
        m_pFigure->RemoveAllImported();
    ++m_uSceneIndex;
    // Handlers read the index of the scene about to start; after the last scene they read 0,
    // because OnAnimationEnded resets it before raising.
    m_EventRtcSceneEnded.Raise(this);
    if (m_pFigure)
        StartScene();
    return true;
}

void CRtc::OnAnimationEnded()
{
    if (!m_bPlaying)
        return;
    CBusy Busy(*this);
    if (NextScene())
        return;
    // Cleared before StopAnimation, so an ended event raised by that call returns at the top of
    // this method instead of finishing twice.
    m_bPlaying = false;
    if (m_pFigure)
        m_pFigure->StopAnimation();
    if (m_pDisplayNode)
        m_pDisplayNode->SetValue(nullptr);
    m_uSceneIndex = 0;
    Release();
    RaiseEnded(true);
}

void CRtc::Release()
{
    if (m_bOwnerDrawn)
        return;
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    // DestroyRtc just moves the object to a queue, so the callers can still raise their events
    // after this.
    if (CRtcPlayer* pPlayer = pServices ? pServices->GetRtcPlayer() : nullptr)
        pPlayer->DestroyRtc(this);
}

void CRtc::RaiseEnded(bool _bWithSceneEnded)
{
    if (_bWithSceneEnded)
        m_EventRtcSceneEnded.Raise(this);
    m_EventRtcEnded.Raise(this);
}

CCompositeController* CRtc::GetSkin() const
{
    if (!m_pFigure || !IsDataLoaded())
        return nullptr;
    const CCompositeControllerData* pController = m_Data->GetCompositeController().Get();
    return pController && pController->IsLoaded() ? m_pFigure : nullptr;
}

void CRtc::Render(CRenderer& _Renderer)
{
    // The index test also covers data without scenes, for which GetScene would fail its check.
    if (IsDataLoaded() && m_uSceneIndex < m_Data->GetSceneCount())
    {
        const CTypedResourceHandle<CMaterial>& Background = m_Data->GetScene(m_uSceneIndex).m_Background;
        if (Background.IsValid())
            _Renderer.DrawQuad(m_Data->GetFrame(), Background, Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    }
    if (m_pFigure)
        m_pFigure->Render(_Renderer);
}

void CRtc::RemoveFromDisplayTree()
{
    m_bOwnerDrawn = true;
    DeleteDisplayNode();
}

void CRtc::DeleteDisplayNode()
{
    // Makes a second call harmless: the destructor comes here even after RemoveFromDisplayTree.
    if (!m_pDisplayNode)
        return;
    m_pDisplayNode->DeleteAllChildren();
    if (CDisplayNode* pParent = m_pDisplayNode->GetParent())
        pParent->RemoveChild(m_pDisplayNode);
    delete m_pDisplayNode;
    m_pDisplayNode = nullptr;
}
} // namespace Engine
