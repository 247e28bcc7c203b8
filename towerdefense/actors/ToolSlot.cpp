/*
 * Fires the button's click on the press.
 */
#include "towerdefense/actors/ToolSlot.h"

namespace TD
{
bool CToolSlot::OnMouseButtonDown(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type _eButton)
{
    if (_eButton != Engine::MouseButton::LeftButton || IsLocked() || !IsEnabled() || !IsOver())
        return false;
    // The qualified call is needed because this class's own OnClick is empty.
    GUI::CButton::OnClick();
    return true;
}
} // namespace TD
