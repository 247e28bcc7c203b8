#pragma once

// A listener of every input interface that records what it is offered, as
// short texts ("down 1", "up 4", "wheel -1", "move 3 4", "key down 29",
// "key held 29", "key up 29", "char 8", "focus lost"), and answers
// m_bTake (true: it takes the input).

#include "engine/platform/HandlesFocusEvents.h"
#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/HandlesMouseEvents.h"
#include "engine/platform/Mouse.h"

#include <string>
#include <vector>

namespace InputTest
{
inline std::string Number(float _fValue)
{
    const int iValue = int(_fValue);
    return float(iValue) == _fValue ? std::to_string(iValue) : std::to_string(_fValue);
}

class CInputRecorder : public Engine::IHandlesMouseEvents,
                       public Engine::IHandlesKeyboardEvents,
                       public Engine::IHandlesFocusEvents
{
public:
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override
    {
        return Record("down " + std::to_string(_eButton) + At(_Mouse));
    }
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override
    {
        return Record("up " + std::to_string(_eButton) + At(_Mouse));
    }
    bool OnMouseMove(Engine::CMouse& /*_Mouse*/, Maths::C2DVector<float>& _Movement) override
    {
        return Record("move " + Number(_Movement.x) + " " + Number(_Movement.y));
    }
    bool OnMouseWheel(Engine::CMouse& /*_Mouse*/, float _fDelta) override
    {
        return Record("wheel " + Number(_fDelta));
    }
    bool OnKeyDown(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value _eKey) override
    {
        return Record("key down " + std::to_string(_eKey));
    }
    bool OnKeyUp(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value _eKey) override
    {
        return Record("key up " + std::to_string(_eKey));
    }
    bool OnKeyHeld(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value _eKey) override
    {
        return Record("key held " + std::to_string(_eKey));
    }
    bool OnChar(Engine::CKeyboard& /*_Keyboard*/, uint8_t _uCharacter) override
    {
        return Record("char " + std::to_string(_uCharacter));
    }
    void OnFocusLost() override { Record("focus lost"); }
    void OnFocusGained() override { Record("focus gained"); }

    // Takes the recorded texts (and forgets them).
    std::vector<std::string> Take()
    {
        std::vector<std::string> records;
        records.swap(m_Records);
        return records;
    }

    bool m_bTake = false;
    // When set, button records carry " at x y".
    bool m_bWithPosition = false;

private:
    std::string At(const Engine::CMouse& _Mouse) const
    {
        return m_bWithPosition
                   ? " at " + Number(_Mouse.GetPosition().x) + " " + Number(_Mouse.GetPosition().y)
                   : "";
    }
    bool Record(const std::string& _strText)
    {
        m_Records.push_back(_strText);
        return m_bTake;
    }

    std::vector<std::string> m_Records;
};
} // namespace InputTest
