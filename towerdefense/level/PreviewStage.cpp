/*
 * Gives a preview stage its cinematic and draws it together with the actors of the derived kind.
 * The constructor has the Rtc player make the cinematic, StartRtc sets it going once the actors
 * are placed, and Render draws both under one transformation. Without a player there is no
 * cinematic, and the methods that use it do nothing for it.
 */
#include "towerdefense/level/PreviewStage.h"

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/level/PreviewScene.h"

#include "engine/animation/Rtc.h"
#include "engine/animation/RtcData.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/render/Renderer.h"

#include "foundation/Float3.h"
#include "foundation/Random.h"

namespace TD
{
CPreviewStage::CPreviewStage(const SceneDataHandle& _Data, CLevel* _pLevel) : m_pLevel(_pLevel), m_SceneData(_Data)
{
    m_Transform.SetIdentity();
    if (Engine::CRtcPlayer* pPlayer = PreviewRtcPlayer())
    {
        const bool bLoaded = m_SceneData.IsValid() && m_SceneData->IsLoaded();
        // An empty handle stands in for data that is not loaded, as GetRtc may be asked only of
        // loaded data.
        m_pRtc = pPlayer->CreateRtc(bLoaded ? m_SceneData->GetRtc() : Engine::CTypedResourceHandle<Engine::CRtcData>());
    }
}

CPreviewStage::~CPreviewStage()
{
    DestroyRtc();
}

void CPreviewStage::StartRtc()
{
    if (m_pRtc)
    {
        m_pRtc->RemoveFromDisplayTree();
        m_pRtc->Play();
    }
}

void CPreviewStage::DestroyRtc()
{
    if (m_pRtc)
    {
        if (Engine::CRtcPlayer* pPlayer = PreviewRtcPlayer())
            pPlayer->DestroyRtc(m_pRtc);
        // Cleared even without a player, so the destructor's call does nothing after an earlier
        // DestroyRtc.
        m_pRtc = nullptr;
    }
}

void CPreviewStage::Render(Engine::CRenderer& _Renderer)
{
    _Renderer.PushModelMatrix();
    _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * m_Transform);
    if (m_pRtc)
        m_pRtc->Render(_Renderer);
    RenderActors(_Renderer);
    _Renderer.PopModelMatrix();
}

void CPreviewStage::SetPosition(const Maths::CFloat2& _vPosition)
{
    m_Transform.SetIdentity();
    m_Transform.SetTranslation(Maths::CFloat3(_vPosition.x, _vPosition.y, 0.0f));
    m_vPosition = _vPosition;
    m_EventPositionChanged.Raise(_vPosition);
}

Maths::CFloat2 CPreviewStage::GetSize() const
{
    return m_SceneData.IsValid() && m_SceneData->IsLoaded() ? m_SceneData->GetSize() : Maths::CFloat2();
}

void CPreviewStage::PlayFromRandomTime(CTDActor* _pActor, const char* _pAnimation)
{
    const float fLength = _pActor->SetAnimation(Base::CString(_pAnimation));
    // The length that SetAnimation returns bounds the random time, so actors with the same
    // animation do not move in step.
    _pActor->SetAnimationTime(Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, fLength)));
}

void CPreviewStage::RenderActor(CTDActor* _pActor, Engine::CRenderer& _Renderer)
{
    static_cast<IRenderableByMap*>(_pActor)->Render(_Renderer);
}

void CPreviewStage::DestroyActor(CTDActor* _pActor)
{
    if (CTDActorManager* pActors = PreviewActorManager())
        pActors->DestroyActor(_pActor);
    else
        delete _pActor;
}
} // namespace TD
