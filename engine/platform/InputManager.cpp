/*
 * Runs one input frame over the mouse and keyboard it owns, and passes focus changes to listeners.
 * Update ages the old states, pumps new messages, then dispatches, and characters wait in a queue
 * until both devices are done.
 */
#include "engine/platform/InputManager.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include <algorithm>

namespace Engine
{
CInputManager::CInputManager() : m_pMouse(new CMouse()), m_pKeyboard(new CKeyboard()) {}

CInputManager::~CInputManager()
{
    delete m_pKeyboard;
    delete m_pMouse;
}

bool CInputManager::Update(float _fDt)
{
    if (!CActor::Update(_fDt))
        return false;
    m_Characters.clear();
    // Ageing must precede the pump: a key pressed by this frame's messages would otherwise already
    // be held at Dispatch and never reach OnKeyDown.
    m_pMouse->BeginFrame();
    m_pKeyboard->BeginFrame();
    PumpMessages();
    m_pMouse->Dispatch();
    m_pKeyboard->Dispatch();
    // A listener may queue more characters while one is dispatched: index, do not iterate.
    for (size_t uIndex = 0; uIndex < m_Characters.size(); ++uIndex)
        m_pKeyboard->DispatchCharacter(m_Characters[uIndex]);
    return true;
}

void CInputManager::RemoveFocusListener(IHandlesFocusEvents* _pListener)
{
    auto it = std::find(m_FocusListeners.begin(), m_FocusListeners.end(), _pListener);
    if (it != m_FocusListeners.end())
        m_FocusListeners.erase(it);
}

void CInputManager::NotifyFocusLost()
{
    m_pKeyboard->ReleaseAll();
    m_pMouse->ReleaseAll();
    // The copy lets a listener add or remove entries meanwhile; one removed during the loop is
    // still called, so it must stay alive.
    const std::vector<IHandlesFocusEvents*> listeners = m_FocusListeners;
    for (IHandlesFocusEvents* pListener : listeners)
        pListener->OnFocusLost();
}

void CInputManager::NotifyFocusGained()
{
    const std::vector<IHandlesFocusEvents*> listeners = m_FocusListeners;
    for (IHandlesFocusEvents* pListener : listeners)
        pListener->OnFocusGained();
}
} // namespace Engine
