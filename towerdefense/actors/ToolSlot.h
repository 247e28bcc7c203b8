#pragma once

// TD::CToolSlot: the HUD button of one of the player's tools. It acts on the
// press of the left button (Click at once, the press taken) when it is
// enabled, unlocked and under the mouse; a release never completes a click.

#include "ui/Button.h"

namespace TD
{
class CToolSlot : public GUI::CButton
{
    ZK_DECLARE_TYPE(CToolSlot, GUI::CButton)

    explicit CToolSlot(const Base::CCRCString& _Name) : GUI::CButton(_Name) {}
    ~CToolSlot() override = default;

    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/) override
    {
        return false;
    }
    // A completed press and release does nothing.
    void OnClick() override {}
};
} // namespace TD
