#pragma once

// GUI::CFrame: the container window. It has no look of its own; it offers
// every mouse and keyboard input to its visible children that have the
// matching face, first to last, until one takes it (the frame makes no test
// of its own, not even whether the mouse is inside it), and it can destroy
// all its children at once. Every form is a frame.
//
// A frame owns its children: DestroyAllComponents, and the frame's
// destructor, destroy each child's subtree through the component factory
// (deferred while the GUI dispatches). Children of a frame are therefore
// allocated with new.

#include "ui/Window.h"

#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/HandlesMouseEvents.h"

namespace GUI
{
class CFrame : public CWindow, public Engine::IHandlesKeyboardEvents, public Engine::IHandlesMouseEvents
{
public:
    ZK_DECLARE_TYPE3(CFrame, CWindow, IHandlesKeyboardEvents, IHandlesMouseEvents)

    explicit CFrame(const Base::CCRCString& _Name);
    // Destroys every child (the frame's own DestroyAllComponents).
    ~CFrame() override;

    // Takes each child out of the frame and destroys it with its subtree.
    virtual void DestroyAllComponents();

    bool OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter) override;
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;

protected:
    // Offers an input to the visible children with the face I, first to last;
    // true as soon as one takes it. A child that leaves the frame while it
    // handles the input ends the walk.
    template <class I, class F> bool OfferToChildren(F&& _Offer)
    {
        for (CWindow* pChild = GetFirstChild(); pChild;)
        {
            if (pChild->IsVisible())
            {
                if (I* pFace = dynamic_cast<I*>(pChild))
                {
                    if (_Offer(*pFace))
                        return true;
                }
            }
            pChild = pChild->GetParent() == this ? pChild->GetNextSibling() : nullptr;
        }
        return false;
    }
    bool OfferKey(bool (Engine::IHandlesKeyboardEvents::*_pHandler)(Engine::CKeyboard&,
                                                                    Engine::KeyScanCode::Value),
                  Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey);
};
} // namespace GUI
