/*
 * Plays one visual effect: it waits for its data, builds a figure from it, runs the animation on
 * the figure and tells the effect manager when it is over. Play may be called before the data has
 * loaded; the request is remembered and OnLoaded carries it out. The end arrives through the
 * figure's event or through Stop, and both lead to Finish.
 */
#include "engine/animation/Vfx.h"

#include "engine/animation/AnimationServices.h"
#include "engine/animation/CompositeController.h"
#include "engine/animation/VfxManager.h"
#include "engine/render/Renderer.h"

namespace Engine
{
CVfx::CVfx(const CTypedResourceHandle<CVfxData>& _Data)
    : m_LoadedSubscriber(this, &CVfx::OnLoaded), m_AnimationEndedSubscriber(this, &CVfx::OnAnimationEnded),
      m_Data(_Data)
{
    if (m_Data.IsValid())
    {
        if (m_Data->IsLoaded())
            OnLoaded();
        else
        {
            m_bWaitingForData = true;
            m_Data->RegisterToEventLoaded(&m_LoadedSubscriber);
        }
    }
    if (CVfxManager* pManager = GetManager())
        pManager->Register(this);
}

// The subscribers are members of this object, so they are detached from the data and the figure
// before they are destroyed. The waiting flag is set only with valid data, which makes the access
// to m_Data sound.
CVfx::~CVfx()
{
    if (CVfxManager* pManager = GetManager())
        pManager->Unregister(this);
    if (m_bWaitingForData)
        m_Data->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    if (m_pFigure)
    {
        m_pFigure->UnregisterFromEventAnimationEnded(&m_AnimationEndedSubscriber);
        delete m_pFigure;
        m_pFigure = nullptr;
    }
}

CVfxManager* CVfx::GetManager()
{
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    return pServices ? pServices->GetVfxManager() : nullptr;
}

void CVfx::OnLoaded()
{
    // The constructor also calls this directly for data already loaded, and then there is no
    // subscription to remove.
    if (m_bWaitingForData)
    {
        m_bWaitingForData = false;
        m_Data->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    }
    m_pFigure = CCompositeController::Create(m_Data->GetCompositeController());
    if (m_pFigure)
        m_pFigure->RegisterToEventAnimationEnded(&m_AnimationEndedSubscriber);
    if (m_bPlayRequested)
    {
        Play();
        m_bPlayRequested = false;
    }
}

void CVfx::Play()
{
    m_bPlayRequested = true;
    // The flag set above stays on, so OnLoaded calls Play again once the data is there.
    if (!m_Data.IsValid() || !m_Data->IsLoaded())
        return;
    if (m_pFigure && m_Data->GetAnimation().IsValid())
    {
        m_pFigure->SetAnimation(m_Data->GetAnimation(), m_Data->IsLooping());
        Show();
    }
    else if (!m_Data->IsLooping())
        Finish();
}

void CVfx::Stop()
{
    // Cleared first so that an effect stopped while still loading does not start when its data
    // arrives.
    m_bPlayRequested = false;
    if (m_pFigure)
        m_pFigure->StopAnimation();
    // When the stop ended a playing animation, the effect has finished
    // already; otherwise it finishes here.
    CVfxManager* pManager = GetManager();
    if (pManager && pManager->IsLive(this))
        Finish();
}

void CVfx::Finish()
{
    // Hide still writes to this object afterwards, so the manager must not destroy the effect
    // inside this call.
    if (CVfxManager* pManager = GetManager())
        pManager->OnEffectFinished(this);
    Hide();
}

void CVfx::Hide()
{
    m_bPlayRequested = false;
}

void CVfx::Show()
{
    m_bPlayRequested = true;
}

void CVfx::SetPosition(const Maths::CFloat2& _vPosition)
{
    m_Transformation.SetPosition(Maths::CFloat3(_vPosition.x, _vPosition.y, 0.0f));
}

void CVfx::OnAnimationEnded()
{
    if (m_pFigure)
        m_pFigure->UnregisterFromEventAnimationEnded(&m_AnimationEndedSubscriber);
    Finish();
}

void CVfx::Render(CRenderer& _Renderer)
{
    if (!m_pFigure)
        return;
    _Renderer.PushModelMatrix();
    Maths::CMatrix4x4 Model = _Renderer.GetModelMatrix();
    const Maths::CFloat3 Pivot = m_pFigure->GetPivotPosition();
    // Shifts the figure by its negated pivot, so that the effect's position applies to the pivot
    // and not to the figure's origin. Push and pop restore the caller's matrix.
    Model.Translate(-Pivot.x, -Pivot.y, -Pivot.z);
    _Renderer.SetModelMatrix(Model * m_Transformation.GetMatrix());
    m_pFigure->Render(_Renderer);
    _Renderer.PopModelMatrix();
}
} // namespace Engine
