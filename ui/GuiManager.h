#pragma once

// GUI::CGuiManager: the single root of the user interface. The application
// knows it through Engine::IGuiManager: it draws it after the scene and
// offers it every mouse and keyboard input first. Everything else of the GUI
// reaches it through GetGuiManager.
//
// It holds the reference size, the size in pixels that top-level windows are
// laid out against (SetReferenceSize copies the GUI viewport's). Windows that
// exist already are not laid out again when it changes.
//
// Until modules are attached nothing is drawn and no input is handled.

#include "engine/app/GuiManager.h"
#include "foundation/2DVector.h"
#include "foundation/Actor.h"

namespace Engine
{
class CViewport;
}

namespace GUI
{
class CGuiManager : public Base::CActor, public Engine::IGuiManager
{
    ZK_DECLARE_TYPE2(CGuiManager, Base::CActor, Engine::IGuiManager)

    CGuiManager();
    ~CGuiManager() override;

    // Copies the viewport's width and height (pixels) into the reference size.
    void SetReferenceSize(const Engine::CViewport& _Viewport);
    const Maths::CSize2f& GetReferenceSize() const { return m_ReferenceSize; }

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

private:
    Maths::CSize2f m_ReferenceSize;
};

// The application's GUI manager; null when there is no application or the
// application has none. An object that is not a GUI::CGuiManager fails the
// check "Bad cast, object type is not this one".
CGuiManager* GetGuiManager();

// The reference size of the GUI manager, or (0, 0) without one.
Maths::CSize2f GetReferenceSize();
} // namespace GUI
