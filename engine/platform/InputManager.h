#pragma once

// Engine::CInputManager: the actor that turns the window's messages into the
// state of the mouse and the keyboard and dispatches it once per frame.
//
// Update (dt), once per frame from the application's update, while active:
// the characters of the last frame are dropped, both devices begin their
// frame, the platform's messages are pumped into the devices (PumpMessages,
// the platform class's part), then the mouse dispatches, then the keyboard,
// then each character received, in arrival order.
//
// The focus listeners hear when the window loses or regains the focus. On a
// loss every pressed key and button is released first, so each gets one up
// event and none stays held after the window comes back.

#include "engine/platform/HandlesFocusEvents.h"
#include "foundation/Actor.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CKeyboard;
class CMouse;

class CInputManager : public Base::CActor
{
    ZK_DECLARE_TYPE(CInputManager, Base::CActor)

    // Creates both devices.
    CInputManager();
    // Deletes both devices.
    ~CInputManager() override;

    bool Update(float _fDt) override;

    CMouse* GetMouse() const { return m_pMouse; }
    CKeyboard* GetKeyboard() const { return m_pKeyboard; }

    // Appends; not owned.
    void AddFocusListener(IHandlesFocusEvents* _pListener) { m_FocusListeners.push_back(_pListener); }
    // Removes the first entry equal to the listener, keeping the others' order.
    void RemoveFocusListener(IHandlesFocusEvents* _pListener);

    // Appends a character to this frame's characters.
    void AddCharacter(uint8_t _uCharacter) { m_Characters.push_back(_uCharacter); }
    const std::vector<uint8_t>& GetCharacters() const { return m_Characters; }

    // The window lost the focus: every pressed key and button is released,
    // then every focus listener's OnFocusLost, in order.
    void NotifyFocusLost();
    // Every focus listener's OnFocusGained, in order.
    void NotifyFocusGained();

protected:
    // Feeds the platform's pending messages into the devices; nothing here.
    virtual void PumpMessages() {}

private:
    CMouse* m_pMouse;
    CKeyboard* m_pKeyboard;
    std::vector<uint8_t> m_Characters;
    std::vector<IHandlesFocusEvents*> m_FocusListeners;
};
} // namespace Engine
