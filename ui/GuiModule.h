#pragma once

// GUI::CGuiModule: a named layer of forms (the menus of one screen, the
// in-game interface, the debug forms). It keeps its forms in order, draws them
// (later forms above earlier ones), updates them every frame whether shown or
// not, offers them the input the GUI routes to it (the last form first), and
// subscribes the GUI's focus manager to each form's FocusChanged event.
//
// A module handles no input until ActivateInputHandle; a hidden module is
// neither drawn nor given input, but its forms are still updated. It is
// activated as a state machine when built.
//
// A form belongs to at most one module: AddForm of a form listed already does
// nothing, and AddForm of a form held by another module moves it here. Forms
// that leave the module (RemoveForm, Clear(false), the module's destruction)
// are unsubscribed and dropped by the focus manager, but not deleted.
// DestroyForm detaches a form of this module (or of none) and deletes it at
// the end of the next Update; it leaves the forms of other modules alone (with
// a Warning). While the module offers input or updates, windows destroyed by
// handlers are only detached and are deleted when the dispatch ends
// (CGuiDispatchScope). The input walk asks only the forms still in the module.

#include "ui/FocusManager.h"
#include "ui/Form.h"
#include "ui/Style.h"

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/Actor.h"
#include "foundation/CRCString.h"
#include "foundation/Event.h"

#include <vector>

namespace GUI
{
class CGuiModule : public Base::CActor, public Engine::IRenderable
{
    ZK_DECLARE_TYPE2(CGuiModule, Base::CActor, Engine::IRenderable)

    // Input off, visible, active. The focus manager is not owned.
    CGuiModule(const Base::CCRCString& _Name, CFocusManager* _pFocusManager);
    // Detaches the forms still listed (not deleted) and deletes the forms
    // queued for deletion.
    ~CGuiModule() override;

    // The actor's update, then every form's Update (first to last), then the
    // forms queued by DestroyForm are deleted. False when the actor's update
    // is.
    bool Update(float _fDt) override;
    // Every form, first to last; nothing while the module is hidden.
    void Render(Engine::CRenderer& _Renderer) override;

    // Null is ignored.
    void AddForm(CForm* _pForm);
    // Unsubscribes the form, removes it from the list and from the focus
    // manager; nothing for a form of another module.
    void RemoveForm(CForm* _pForm);
    void DestroyForm(CForm* _pForm);
    // Detaches every form (deleting each with _bDelete) and deletes the forms
    // queued for deletion.
    void Clear(bool _bDelete);
    // The first form of that name, or null.
    CForm* GetForm(const Base::CCRCString& _Name) const;
    const std::vector<CForm*>& GetForms() const { return m_Forms; }
    const std::vector<CForm*>& GetPendingDeletions() const { return m_PendingDeletions; }

    const Base::CCRCString& GetName() const { return m_Name; }
    void Show() { m_bVisible = true; }
    void Hide() { m_bVisible = false; }
    bool IsVisible() const { return m_bVisible; }
    void ActivateInputHandle() { m_bInput = true; }
    void DeactivateInputHandle() { m_bInput = false; }
    bool DoesHandleInputs() const { return m_bInput; }
    // Applies the style to every form, in order.
    void SetStyle(const Engine::CTypedResourceHandle<CStyle>& _Style);
    CFocusManager* GetFocusManager() const { return m_pFocusManager; }

    // Input, offered to the visible forms from the last to the first.
    bool OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey);
    bool OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey);
    bool OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey);
    bool OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter);
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton);
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton);
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement);
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta);
    // OnMouseMove, telling whether the form that took the move holds the
    // focus (a box, a screen: what lies below it cannot be clicked). The
    // visible forms below such a form forget the pointer (ForgetPointer), so
    // that nothing covered stays hovered; below a notice that does not take
    // the focus (a pop-up) they keep it.
    bool TakeMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement, bool& _bCovering);
    // Every visible form forgets the pointer (a focused form above took it).
    void ForgetPointer();

private:
    template <class F> bool Offer(F&& _Offer);
    // Unsubscribes, takes it out of the focus manager, clears its module.
    void Detach(CForm* _pForm);
    void DeletePendingForms();

    Base::CEventMemberSubscriber<CFocusManager, void(CForm*)> m_FocusSubscriber;
    CFocusManager* m_pFocusManager;
    std::vector<CForm*> m_Forms;
    std::vector<CForm*> m_PendingDeletions;
    Base::CCRCString m_Name;
    bool m_bInput = false;
    bool m_bVisible = true;
};
} // namespace GUI
