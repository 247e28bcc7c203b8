#pragma once

// GUI::CFadeForm: the full-screen form of the system module that tints the
// whole screen with one colour (its child "FadeImage", an image of the
// built-in "DefaultMaterial", one opaque white texel, built from the
// component factory's built-in "Image" set). FadeIn covers the screen, fading
// the alpha from 0 to 1; FadeOut uncovers it, from 1 to 0, and hides the form
// at the end. While shown it takes every press and move and holds the focus:
// a fade blocks the interface below it.
//
// FadeIn (colour, duration, fade-in handler, fade-out handler): ignored during
// a fade-in. Otherwise it abandons a fade-out (its handlers are dropped, not
// called), starts at alpha 0, subscribes the fade-in handler to FadeInEnded
// (a duration of 0 or less ends at once: alpha 1, and the handler is called
// last, before FadeIn returns), subscribes the fade-out handler to
// FadeOutEnded and shows the form.
//
// FadeOut (duration, handler): ignored during a fade-out. A fade-in still
// running ends first (FadeInEnded is raised); then the alpha runs down from
// where it is, FadeInEnded's handlers are dropped and the handler is
// subscribed to FadeOutEnded. A duration of 0 or less ends at once: alpha 0,
// FadeOutEnded raised and its handlers dropped, the form hidden.
//
// Each event drops its handlers once raised. The alpha is 1 - left / duration
// while fading in, left / duration while fading out.
//
// Drawing: a fade whose alpha packs to 0 (with a plainly blended material, as
// its own) changes no pixel and draws nothing.
// One that hides the whole screen (CoversScreen) is not drawn as a quad: the
// GUI manager has the renderer clear to its colour instead (and draws
// nothing under it).

#include "ui/Form.h"

#include "engine/render/Material.h"
#include "foundation/Color.h"
#include "foundation/Event.h"

namespace GUI
{
class CGuiManager;
class CImage;

class CFadeForm : public CForm
{
    ZK_DECLARE_TYPE(CFadeForm, CForm)

    using FadeEvent = Base::CEvent<void()>;
    using FadeSubscriber = Base::CEventSubscriber<void()>;

    // The form "FadeForm", hidden, with its image when the GUI manager's
    // component factory has the "Image" set (the given manager, else the
    // application's).
    explicit CFadeForm(CGuiManager* _pManager = nullptr);
    ~CFadeForm() override;

    // The children, then the fade.
    void Update(float _fDt) override;
    // Nothing at alpha 0 (plain blending); otherwise the image.
    void Render(Engine::CRenderer& _Renderer) override;
    // Shown, with its image shown and opaque (alpha 1), drawn with the
    // built-in plain white material it was made with, and over all of the
    // _fWidth x _fHeight screen: it then hides everything under it, and its
    // pixels are its colour.
    bool CoversScreen(float _fWidth, float _fHeight) const;

    void FadeIn(const Maths::CColor& _Color, float _fDuration, FadeSubscriber* _pFadeInHandler,
                FadeSubscriber* _pFadeOutHandler);
    void FadeOut(float _fDuration, FadeSubscriber* _pHandler);

    bool IsFadingIn() const { return m_bFadingIn; }
    bool IsFadingOut() const { return m_bFadingOut; }
    float GetDuration() const { return m_fDuration; }
    float GetTimeLeft() const { return m_fTimeLeft; }
    CImage* GetImage() const { return m_pImage; }
    // The image's colour (white without an image).
    Maths::CColor GetColor() const;

private:
    void SetColor(const Maths::CColor& _Color);
    void SetAlpha(float _fAlpha);

    FadeEvent m_EventFadeInEnded;
    FadeEvent m_EventFadeOutEnded;
    CImage* m_pImage = nullptr;
    // The built-in material the image was given.
    Engine::CTypedResourceHandle<Engine::CMaterial> m_PlainMaterial;
    float m_fDuration = -1.0f;
    float m_fTimeLeft = -1.0f;
    bool m_bFadingIn = false;
    bool m_bFadingOut = false;
};

// The one fade form of the GUI manager, made and put in its system module on
// first use; null without a started GUI manager.
CFadeForm* GetFadeForm();
} // namespace GUI
