#include "ui/GuiManager.h"

#include "engine/app/Application.h"
#include "engine/render/Viewport.h"
#include "foundation/Assert.h"

namespace GUI
{
CGuiManager::CGuiManager() = default;

CGuiManager::~CGuiManager() = default;

void CGuiManager::SetReferenceSize(const Engine::CViewport& _Viewport)
{
    m_ReferenceSize =
        Maths::CSize2f(float(uint32_t(_Viewport.GetWidth())), float(uint32_t(_Viewport.GetHeight())));
}

void CGuiManager::Render(Engine::CRenderer& /*_Renderer*/) {}

bool CGuiManager::OnMouseButtonDown(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/)
{
    return false;
}

bool CGuiManager::OnMouseButtonUp(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/)
{
    return false;
}

bool CGuiManager::OnMouseMove(Engine::CMouse& /*_Mouse*/, Maths::C2DVector<float>& /*_Movement*/)
{
    return false;
}

bool CGuiManager::OnMouseWheel(Engine::CMouse& /*_Mouse*/, float /*_fDelta*/)
{
    return false;
}

bool CGuiManager::OnKeyDown(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/)
{
    return false;
}

bool CGuiManager::OnKeyUp(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/)
{
    return false;
}

bool CGuiManager::OnKeyHeld(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/)
{
    return false;
}

bool CGuiManager::OnChar(Engine::CKeyboard& /*_Keyboard*/, uint8_t /*_uCharacter*/)
{
    return false;
}

CGuiManager* GetGuiManager()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (!pApplication)
        return nullptr;
    return Base::DynamicCast<CGuiManager>(pApplication->GetGuiManager(), true);
}

Maths::CSize2f GetReferenceSize()
{
    const CGuiManager* pManager = GetGuiManager();
    return pManager ? pManager->GetReferenceSize() : Maths::CSize2f();
}
} // namespace GUI
