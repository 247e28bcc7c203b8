/*
 * Passes input down to the child windows and destroys them through the component factory. The
 * input methods differ only in the interface they look for and the call they make on it; the walk
 * itself is in OfferToChildren. A child that is a plain frame repeats the walk over its own
 * children, so an input descends the tree depth first.
 */
#include "ui/Frame.h"

#include "ui/ComponentFactory.h"

namespace GUI
{
CFrame::CFrame(const Base::CCRCString& _Name) : CWindow(_Name) {}

CFrame::~CFrame()
{
    // Runs while the CWindow part, which holds the child list, is still alive. The qualified name
    // spells out that no derived override can be reached from a destructor.
    CFrame::DestroyAllComponents();
}

void CFrame::DestroyAllComponents()
{
    // Each turn asks for the first child again, so the loop ends only because DestroyComponent
    // takes the child out of the frame at once, even when its deletion is deferred.
    while (CWindow* pChild = GetFirstChild())
        CComponentFactory::DestroyComponent(pChild);
}

bool CFrame::OfferKey(bool (Engine::IHandlesKeyboardEvents::*_pHandler)(Engine::CKeyboard&,
                                                                        Engine::KeyScanCode::Value),
                      Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    // A call through a pointer to a virtual member is still dispatched virtually, so the child's
    // own override runs.
    return OfferToChildren<Engine::IHandlesKeyboardEvents>([&](Engine::IHandlesKeyboardEvents& _Child)
                                                           { return (_Child.*_pHandler)(_Keyboard, _eKey); });
}

bool CFrame::OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return OfferKey(&Engine::IHandlesKeyboardEvents::OnKeyDown, _Keyboard, _eKey);
}

bool CFrame::OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return OfferKey(&Engine::IHandlesKeyboardEvents::OnKeyUp, _Keyboard, _eKey);
}

bool CFrame::OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return OfferKey(&Engine::IHandlesKeyboardEvents::OnKeyHeld, _Keyboard, _eKey);
}

bool CFrame::OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter)
{
    // The character is a uint8_t and not a scan code, so OnChar does not fit the pointer type that
    // OfferKey takes.
    return OfferToChildren<Engine::IHandlesKeyboardEvents>([&](Engine::IHandlesKeyboardEvents& _Child)
                                                           { return _Child.OnChar(_Keyboard, _uCharacter); });
}

bool CFrame::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    return OfferToChildren<Engine::IHandlesMouseEvents>(
        [&](Engine::IHandlesMouseEvents& _Child) { return _Child.OnMouseButtonDown(_Mouse, _eButton); });
}

bool CFrame::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    return OfferToChildren<Engine::IHandlesMouseEvents>([&](Engine::IHandlesMouseEvents& _Child)
                                                        { return _Child.OnMouseButtonUp(_Mouse, _eButton); });
}

bool CFrame::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement)
{
    // The movement goes by non-const reference, so a change made by one child is seen by the
    // children after it and by the caller.
    return OfferToChildren<Engine::IHandlesMouseEvents>([&](Engine::IHandlesMouseEvents& _Child)
                                                        { return _Child.OnMouseMove(_Mouse, _Movement); });
}

bool CFrame::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    return OfferToChildren<Engine::IHandlesMouseEvents>([&](Engine::IHandlesMouseEvents& _Child)
                                                        { return _Child.OnMouseWheel(_Mouse, _fDelta); });
}
} // namespace GUI
