#pragma once

// GUI::CGuiManager: the single root of the user interface. The application
// knows it through Engine::IGuiManager: it draws it after the scene and
// offers it every mouse and keyboard input first. Everything else of the GUI
// reaches it through GetGuiManager.
//
// It owns the modules (named groups of forms) and the system module
// "SystemModule" (the fade form, message and input boxes, pop-ups), the
// component factory and the GUI command interpreter, the default style
// manager, the cursor, the focus manager shared by every module, the style it
// applies and the fonts that style sheets declare (kept for its lifetime).
//
// Start: the component factory with its built-in sets, the interpreter with
// the GUI keywords, the focus manager, the loaders of "tvkzkcci" (instruction
// files) and "tvkzkiss" (style sheets), the default style, the cursor, the
// system module (input on), and a fade-in to opaque black over 0 s, so that
// the screen is black until something fades out. False at the first step
// that fails; what was made stays until Stop.
//
// Stop (safe on a manager that never started or failed to, and more than
// once): deletes the cursor; clears (deleting its forms) and deletes the
// system module; clears and deletes every other module; deletes the default
// style manager (releasing the default style); unregisters the two loaders;
// releases the style; deletes the focus manager; stops and deletes the
// interpreter; clears and deletes the component factory. It runs before the
// application deletes the animation player, whose tracks the cursor uses.
//
// Update: the manager's actor update (its modules, in creation order), then
// the system module. Render: the modules in creation order, the system
// module, what the pointer holds (SetHeldDrawing), the cursor; while the fade
// form hides the whole screen, the renderer clears to its colour instead and
// only the system forms over it and the cursor are drawn. Input: a mouse move first moves the cursor; then the
// system module is asked, then the modules from the last created to the
// first, until one takes the input (after a move taken by a focused form,
// the forms below it forget the pointer: nothing covered stays hovered). While it routes input or updates,
// windows and modules destroyed by handlers are deleted only when it is done
// (CGuiDispatchScope).
//
// The pointer: when a window is shown or hidden (RefreshPointer), the GUI
// takes the pointer's position again as if it had moved (a move of (0, 0)
// routed to the modules): at the end of the update, from the application's
// mouse, and before a button or wheel input that comes first. A button or
// wheel input at a position the GUI has not seen as a move yet (a press in
// the frame the pointer moved, whose movement is dispatched after it) is
// preceded by that move too. So a press under a pointer that rests where a
// screen has just appeared finds the button under it hovered.
//
// The manager is the application's GUI manager when it starts (windows take
// their size from it). The reference size is the size in pixels that
// top-level windows are laid out against (SetReferenceSize copies the GUI viewport's); windows that
// exist already are not laid out again when it changes.

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/app/IGuiManager.h"
#include "engine/render/Font.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/CRCString.h"
#include "foundation/Color.h"
#include "foundation/Event.h"
#include "foundation/FileName.h"

#include <vector>

namespace Engine
{
class CViewport;
}

namespace GUI
{
class CComponentFactory;
class CCursor;
class CDefaultStyleManager;
class CFadeForm;
class CFocusManager;
class CGuiCommandInterpreter;
class CGuiModule;
class CStyle;

class CGuiManager : public Base::CActor, public Engine::IGuiManager
{
    ZK_DECLARE_TYPE2(CGuiManager, Base::CActor, Engine::IGuiManager)

    using StyleLoadedEvent = Base::CEvent<void()>;
    using StyleLoadedSubscriber = Base::CEventSubscriber<void()>;
    using FadeSubscriber = Base::CEventSubscriber<void()>;

    // Empty: nothing is made before Start.
    CGuiManager();
    // Stop, then the fonts go.
    ~CGuiManager() override;

    // See the file comment.
    virtual bool Start();
    virtual void Stop();

    // Copies the viewport's width and height (pixels) into the reference size.
    void SetReferenceSize(const Engine::CViewport& _Viewport);
    const Maths::CSize2f& GetReferenceSize() const { return m_ReferenceSize; }

    bool Update(float _fDt) override;

    // Engine::IGuiManager.
    void Render(Engine::CRenderer& _Renderer) override;
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;
    bool OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter) override;

    // A window appeared or went: the pointer's position is taken again (see
    // the file comment).
    void RefreshPointer() { m_bPointerRefreshPending = true; }
    bool IsPointerRefreshPending() const { return m_bPointerRefreshPending; }

    // A new module of that name (input off), a child actor of the manager; a
    // name in use fails the check "A module called '<name>' already exists".
    CGuiModule* CreateModule(const Base::CString& _strName);
    // The first module of that name; the system module is not searched.
    CGuiModule* GetModule(const Base::CCRCString& _Name) const;
    CGuiModule* GetSystemModule() const { return m_pSystemModule; }
    const std::vector<CGuiModule*>& GetModules() const { return m_Modules; }
    // Takes a module built by the caller (null is ignored).
    void AddModule(CGuiModule* _pModule);
    // Gives the module back to the caller, not deleted (null is ignored).
    void DetachModule(CGuiModule* _pModule);
    // Takes the module out and deletes it (its forms are not deleted); while
    // the GUI dispatches, the deletion waits for the end of the dispatch. Null
    // is ignored.
    void DestroyModule(CGuiModule* _pModule);

    // Loads the style sheet and applies it when it has loaded (at once when it
    // has already): every module's forms, then the system module's, are
    // restyled, the style becomes the default style, and StyleLoaded is
    // raised.
    void ChangeStyleFromFile(const Base::CFileName& _FileName);
    // The style handle is valid and its sheet has loaded.
    bool IsStyleAvailable() const;
    const Engine::CTypedResourceHandle<CStyle>& GetStyle() const { return m_Style; }
    ZK_EVENT_ACCESSORS(StyleLoaded, StyleLoadedSubscriber)
    // Keeps the font loaded for the manager's lifetime.
    void AddFont(const Engine::CTypedResourceHandle<Engine::CFont>& _Font) { m_Fonts.push_back(_Font); }
    const std::vector<Engine::CTypedResourceHandle<Engine::CFont>>& GetFonts() const { return m_Fonts; }

    CComponentFactory* GetComponentFactory() const { return m_pComponentFactory; }
    CGuiCommandInterpreter* GetGuiCommandInterpreter() const { return m_pInterpreter; }
    CDefaultStyleManager* GetDefaultStyleManager() const { return m_pDefaultStyleManager; }
    CCursor* GetCursor() const { return m_pCursor; }
    // What the pointer holds over the scene (an element to place), drawn
    // above every form and under the cursor, so that no panel hides it; not
    // owned, null for nothing. Its owner clears it before it goes.
    void SetHeldDrawing(Engine::IRenderable* _pDrawing) { m_pHeldDrawing = _pDrawing; }
    Engine::IRenderable* GetHeldDrawing() const { return m_pHeldDrawing; }
    CFocusManager* GetFocusManager() const { return m_pFocusManager; }

    // Load the resource and give it to the cursor.
    void SetCursorSkin(const Base::CFileName& _FileName);
    void SetCursorAnimation(const Base::CFileName& _FileName);

    // The fade form: made and put in the system module on first use (null
    // before Start).
    CFadeForm* GetFadeForm();
    // Forward to the fade form.
    void FadeIn(const Maths::CColor& _Color, float _fDuration, FadeSubscriber* _pFadeInHandler,
                FadeSubscriber* _pFadeOutHandler);
    void FadeOut(float _fDuration, FadeSubscriber* _pHandler);
    // Called by a fade form that goes: the manager no longer holds it.
    void ForgetFadeForm(const CFadeForm* _pForm)
    {
        if (m_pFadeForm == _pForm)
            m_pFadeForm = nullptr;
    }

private:
    void OnStyleLoaded();
    // Stops listening to the style that is still loading.
    void UnsubscribeFromStyle();
    // Offers the input to the system module, then to the modules from the
    // last to the first.
    template <class F> bool Route(F&& _Offer);
    // Routes a move of (0, 0) at the mouse's position when a refresh is
    // pending or the GUI has not seen that position yet.
    void TakePointer(Engine::CMouse& _Mouse, bool _bOnlyWhenPending);

    Base::CEventMemberSubscriber<CGuiManager, void()> m_StyleLoadedSubscriber;
    StyleLoadedEvent m_EventStyleLoaded;
    std::vector<CGuiModule*> m_Modules;
    CGuiModule* m_pSystemModule = nullptr;
    CComponentFactory* m_pComponentFactory = nullptr;
    CGuiCommandInterpreter* m_pInterpreter = nullptr;
    CDefaultStyleManager* m_pDefaultStyleManager = nullptr;
    Maths::CSize2f m_ReferenceSize;
    CCursor* m_pCursor = nullptr;
    Engine::IRenderable* m_pHeldDrawing = nullptr;
    CFocusManager* m_pFocusManager = nullptr;
    Engine::CTypedResourceHandle<CStyle> m_Style;
    std::vector<Engine::CTypedResourceHandle<Engine::CFont>> m_Fonts;
    CFadeForm* m_pFadeForm = nullptr;
    // The style whose Loaded event the manager listens to, or null.
    CStyle* m_pPendingStyle = nullptr;
    bool m_bInterpreterStarted = false;
    // The last position routed as a move, whether there was one, and whether
    // a window was shown or hidden since.
    Maths::C2DVector<float> m_LastPointer;
    bool m_bPointerSeen = false;
    bool m_bPointerRefreshPending = false;
    bool m_bLoadersRegistered = false;
};

// The application's GUI manager; null when there is no application or the
// application has none. An object that is not a GUI::CGuiManager fails the
// check "Bad cast, object type is not this one".
CGuiManager* GetGuiManager();

// The reference size of the GUI manager, or (0, 0) without one.
Maths::CSize2f GetReferenceSize();
} // namespace GUI
