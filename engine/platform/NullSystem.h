#pragma once

// Engine::CNullSystem: a system without window or display, for tests and
// tools. It makes no window; its renderer is the recording renderer (no
// device), its input manager has nothing to pump, its desktop is 1024 x 768,
// it has no application-data folder, keeps the cursor counter without a
// cursor, takes the language from the locale variables and opens nothing.

#include "engine/platform/System.h"

namespace Engine
{
class CNullSystem : public CSystem
{
    ZK_DECLARE_TYPE(CNullSystem, CSystem)

    CNullSystem() = default;
    ~CNullSystem() override = default;

    CSysConsole* CreateConsole() override;
    // Remembers the title; no window.
    void CreateMainWindow(const Base::CString& _strTitle, int32_t _iX, int32_t _iY, int32_t _iWidth,
                          int32_t _iHeight) override;
    // A CRecordingRenderer.
    CRenderer* CreateRenderer() override;
    // A CInputManager (its devices are fed by hand).
    CInputManager* CreateInputManager() override;
    Base::CNetworkManager* CreateNetworkManager() override;
    int32_t GetDesktopWidth() override { return 1024; }
    int32_t GetDesktopHeight() override { return 768; }
    const Base::CDirName& GetAppDataFolder() override { return m_AppDataFolder; }
    void ShowCursor() override { ++m_iCursorCounter; }
    void HideCursor() override { --m_iCursorCounter; }
    Language::Type GetDefaultLanguage() override { return LanguageFromEnvironment(); }
    void OpenURL(const Base::CString& /*_strURL*/) override {}

    int32_t GetCursorCounter() const { return m_iCursorCounter; }
    const Base::CString& GetWindowTitle() const { return m_strWindowTitle; }
    bool HasWindow() const { return m_bWindow; }

private:
    Base::CDirName m_AppDataFolder;
    Base::CString m_strWindowTitle;
    int32_t m_iCursorCounter = 0;
    bool m_bWindow = false;
};
} // namespace Engine
