#pragma once

// Engine::CSdlSystem: the system on SDL2 and POSIX.
// - The console is an CAnsiConsole on standard output.
// - The main window: an OpenGL window with a client area of exactly the asked
//   size, not resizable, its frame put at the screen's top-left corner, with
//   the program's icon. SDL's video starts with the first call that needs it;
//   when it cannot start (no display) there is no window, and the renderer
//   made for it fails to start. SDL's "offscreen" and "dummy" drivers, which
//   it picks when no display answers, count as no display unless
//   SDL_VIDEODRIVER names them.
// - The renderer is the OpenGL back end on the window's context.
// - The application-data folder: $XDG_DATA_HOME, else $HOME/.local/share;
//   empty with a warning when neither gives a usable folder. Cached once found.
// - The cursor keeps a show counter (0 at first) and shows while it is >= 0.
// - The default language: SDL's preferred locale, else the locale variables.
// - OpenURL runs "xdg-open" with the address as its one argument (no shell);
//   a failure is ignored.

#include "engine/platform/System.h"

#include <sys/types.h>
#include <vector>

struct SDL_Window;

namespace Engine
{
class CSdlSystem : public CSystem
{
    ZK_DECLARE_TYPE(CSdlSystem, CSystem)

    CSdlSystem();
    // Destroys the window and stops SDL's video when this system started it.
    ~CSdlSystem() override;

    CSysConsole* CreateConsole() override;
    void CreateMainWindow(const Base::CString& _strTitle, int32_t _iX, int32_t _iY, int32_t _iWidth,
                          int32_t _iHeight) override;
    CRenderer* CreateRenderer() override;
    CInputManager* CreateInputManager() override;
    Base::CNetworkManager* CreateNetworkManager() override;
    int32_t GetDesktopWidth() override;
    int32_t GetDesktopHeight() override;
    const Base::CDirName& GetAppDataFolder() override;
    void ShowCursor() override;
    void HideCursor() override;
    Language::Type GetDefaultLanguage() override;
    void OpenURL(const Base::CString& _strURL) override;

    bool HasMainWindow() const override { return m_pWindow != nullptr; }

    SDL_Window* GetWindow() const { return m_pWindow; }
    // Whether the comma-separated list _pRequested (SDL_VIDEODRIVER) names
    // the driver, in any letter case.
    static bool IsNamedVideoDriver(const char* _pDriver, const char* _pRequested);
    int32_t GetCursorCounter() const { return m_iCursorCounter; }
    // The last live SDL system, or null (the error box shows the cursor through it).
    static CSdlSystem* GetInstance() { return s_pInstance; }

private:
    bool StartVideo();
    void ApplyCursor();
    // Collects the address openers that have ended, without waiting.
    void ReapChildren();

    static inline CSdlSystem* s_pInstance = nullptr;

    SDL_Window* m_pWindow = nullptr;
    // Why the window could not be made (given to the renderer's error).
    Base::CString m_strWindowFailure;
    Base::CDirName m_AppDataFolder;
    int32_t m_iCursorCounter = 0;
    bool m_bVideoStarted = false;
    std::vector<pid_t> m_Children;
};
} // namespace Engine
