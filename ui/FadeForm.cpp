/*
 * Fades one tinted image over the screen by running a countdown and deriving the image's alpha
 * from it. FadeIn and FadeOut set the duration, the time left, one of two direction flags and the
 * handlers; Update then counts down, sets the alpha and raises the matching event at the end. The
 * image's own colour is the only store of the current tint, so SetAlpha reads it back and changes
 * just one channel. Render and CoversScreen judge the alpha as packed to a byte, one to skip an
 * invisible fade, the other to recognise an opaque one.
 */
#include "ui/FadeForm.h"

#include "ui/ComponentFactory.h"
#include "ui/DefaultStyleManager.h"
#include "ui/GuiManager.h"
#include "ui/Image.h"

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"

namespace GUI
{
// Either early return leaves a form without an image. Such a form still works: the colour methods
// test for null, and the fades still count down and raise their events.
CFadeForm::CFadeForm(CGuiManager* _pManager) : CForm(Base::CCRCString("FadeForm"))
{
    CGuiManager* pManager = _pManager ? _pManager : GetGuiManager();
    CComponentFactory* pFactory = pManager ? pManager->GetComponentFactory() : nullptr;
    if (!pFactory)
        return;
    m_pImage = pFactory->CreateComponentAs<CImage>(Base::CCRCString("Image"), Base::CCRCString("FadeImage"));
    if (!m_pImage)
        return;
    // A factory was found above, so pManager cannot be null here.
    if (const CDefaultStyleManager* pDefaultStyle = pManager->GetDefaultStyleManager())
    {
        // Kept so that CoversScreen can tell whether the image still shows this very material.
        m_PlainMaterial = pDefaultStyle->GetMaterial("DefaultMaterial");
        m_pImage->SetImage(m_PlainMaterial);
    }
    AddChildOnEnd(m_pImage);
}

CFadeForm::~CFadeForm()
{
    // A fade form deleted by its module (a Clear) is made again on next use.
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::IGuiManager* pGui = pApplication ? pApplication->GetGuiManager() : nullptr;
    if (CGuiManager* pManager = Base::DynamicCast<CGuiManager>(pGui, false))
        pManager->ForgetFadeForm(this);
}

Maths::CColor CFadeForm::GetColor() const
{
    return m_pImage ? m_pImage->GetColor() : Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CFadeForm::SetColor(const Maths::CColor& _Color)
{
    if (m_pImage)
        m_pImage->SetColor(_Color);
}

void CFadeForm::SetAlpha(float _fAlpha)
{
    Maths::CColor Color = GetColor();
    Color.a = _fAlpha;
    SetColor(Color);
}

void CFadeForm::FadeIn(const Maths::CColor& _Color, float _fDuration, FadeSubscriber* _pFadeInHandler,
                       FadeSubscriber* _pFadeOutHandler)
{
    if (m_bFadingIn)
        return;
    // The alpha passed in _Color is ignored, since a fade-in runs from 0 to 1 whatever the caller
    // gives.
    Maths::CColor Color(_Color.r, _Color.g, _Color.b, 0.0f);
    m_fDuration = _fDuration;
    m_fTimeLeft = _fDuration;
    m_bFadingIn = true;
    m_bFadingOut = false;
    // This must come before the new fade-out handler is subscribed below; handlers of an abandoned
    // fade-out would otherwise run at the end of the next one.
    m_EventFadeOutEnded.UnsubscribeAll();
    bool bEnded = false;
    if (_fDuration > 0.0f)
    {
        if (_pFadeInHandler)
            m_EventFadeInEnded.Subscribe(_pFadeInHandler);
    }
    else
    {
        // Cleared before the handler is called at the end, so that a FadeOut made by the handler
        // does not find a fade-in still running and raise FadeInEnded for it.
        m_bFadingIn = false;
        m_fDuration = -1.0f;
        m_fTimeLeft = -1.0f;
        Color.a = 1.0f;
        bEnded = true;
    }
    SetColor(Color);
    if (_pFadeOutHandler)
        m_EventFadeOutEnded.Subscribe(_pFadeOutHandler);
    Show();
    // Last, so that a handler may start the fade-out at once.
    if (bEnded && _pFadeInHandler)
        (*_pFadeInHandler)();
}

void CFadeForm::FadeOut(float _fDuration, FadeSubscriber* _pHandler)
{
    if (m_bFadingOut)
        return;
    if (m_bFadingIn)
        m_EventFadeInEnded.Raise();
    m_fDuration = _fDuration;
    m_fTimeLeft = _fDuration;
    m_bFadingIn = false;
    m_bFadingOut = true;
    m_EventFadeInEnded.UnsubscribeAll();
    if (_pHandler)
        m_EventFadeOutEnded.Subscribe(_pHandler);
    if (_fDuration > 0.0f)
        return;
    // A fade-out of no length ends at once.
    m_fDuration = -1.0f;
    m_fTimeLeft = -1.0f;
    SetAlpha(0.0f);
    m_EventFadeOutEnded.Raise();
    m_EventFadeOutEnded.UnsubscribeAll();
    m_bFadingOut = false;
    Hide();
}

void CFadeForm::Update(float _fDt)
{
    CForm::Update(_fDt);
    // A time left of -1 means that no fade is running. Written as a negation, the test also
    // returns for a NaN.
    if (!(m_fTimeLeft > 0.0f))
        return;
    m_fTimeLeft -= _fDt;
    if (m_fTimeLeft <= 0.0f)
    {
        // Reset before the events are raised: a fade-in handler may call FadeOut, and the time
        // left it sets must survive. The return below leaves that new fade to the next Update.
        m_fTimeLeft = -1.0f;
        if (m_bFadingIn)
        {
            SetAlpha(1.0f);
            // Cleared before the event, so that a FadeOut called by a handler does not raise
            // FadeInEnded a second time.
            m_bFadingIn = false;
            m_EventFadeInEnded.Raise();
            m_EventFadeInEnded.UnsubscribeAll();
        }
        else if (m_bFadingOut)
        {
            SetAlpha(0.0f);
            m_EventFadeOutEnded.Raise();
            m_EventFadeOutEnded.UnsubscribeAll();
            m_bFadingOut = false;
            Hide();
        }
        return;
    }
    // With a duration of 2 and 0.5 left, a fade-in gives 1 - 0.25 = 0.75 and a fade-out gives
    // 0.25. The time left started as the duration and is still positive, so the divisor is above
    // zero.
    if (m_bFadingIn)
        SetAlpha(1.0f - m_fTimeLeft / m_fDuration);
    else if (m_bFadingOut)
        SetAlpha(m_fTimeLeft / m_fDuration);
}

void CFadeForm::Render(Engine::CRenderer& _Renderer)
{
    // Blended plainly (source alpha), a fade at alpha 0 changes no pixel.
    const Engine::CTypedResourceHandle<Engine::CMaterial> Material =
        m_pImage ? m_pImage->GetImage() : Engine::CTypedResourceHandle<Engine::CMaterial>();
    if (Material.IsValid() && Material->GetFlags() == 0 &&
        (Engine::CRenderer::PackColor(GetColor()) >> 24) == 0)
        return;
    CForm::Render(_Renderer);
}

bool CFadeForm::CoversScreen(float _fWidth, float _fHeight) const
{
    // The material's validity is tested before it is dereferenced, so the order of these
    // conditions matters. An image given another material since construction fails here, however
    // opaque that material is.
    if (!IsVisible() || !m_pImage || !m_pImage->IsVisible() || m_pImage->IsClippedAway() ||
        !m_PlainMaterial.IsValid() || m_pImage->GetImage().Get() != m_PlainMaterial.Get() ||
        !m_PlainMaterial->IsLoaded() || m_PlainMaterial->GetFlags() != 0 ||
        (Engine::CRenderer::PackColor(GetColor()) >> 24) != 0xFF)
        return false;
    // The clipped rectangle counts, not the image's full one. On a 1920 x 1080 screen, a rectangle
    // from (0, 0) to (1919, 1080) leaves a column bare and gives false.
    const Maths::CRect Covered = m_pImage->GetClippedRect();
    return Covered.m_Min.x <= 0.0f && Covered.m_Min.y <= 0.0f && Covered.m_Max.x >= _fWidth &&
           Covered.m_Max.y >= _fHeight;
}

CFadeForm* GetFadeForm()
{
    CGuiManager* pManager = GetGuiManager();
    return pManager ? pManager->GetFadeForm() : nullptr;
}
} // namespace GUI
