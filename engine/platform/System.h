#pragma once

// Engine::CSystem: the application's window onto the platform. It makes the
// console, the main window, the renderer, the input manager and the network
// manager, and answers the desktop size, the application-data folder, the
// default language, the cursor's visibility and the opening of web addresses.
//
// Implementations: CSdlSystem (SDL2 and POSIX, the game) and CNullSystem (no
// window: tests and tools). The application owns the system; the system owns
// its console.

#include "engine/resources/Language.h"
#include "foundation/DirName.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Base
{
class CNetworkManager;
}

namespace Engine
{
class CInputManager;
class CRenderer;
class CSysConsole;

class CSystem : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CSystem, Base::IUncopyable)

    CSystem() = default;
    // Deletes the console.
    ~CSystem() override;

    // The new console, also kept as the system's console.
    virtual CSysConsole* CreateConsole() = 0;
    // The main window with a client area of _iWidth x _iHeight, its frame at
    // the screen's top-left corner whatever _iX and _iY say. A window that
    // cannot be made leaves no window (the renderer then fails to start).
    virtual void CreateMainWindow(const Base::CString& _strTitle, int32_t _iX, int32_t _iY, int32_t _iWidth,
                                  int32_t _iHeight) = 0;
    // Whether CreateMainWindow made a window (systems without windows say yes).
    virtual bool HasMainWindow() const { return true; }
    // A renderer for the main window, not initialised; the caller owns it.
    virtual CRenderer* CreateRenderer() = 0;
    // Deletes the renderer (when there is one) and clears the reference.
    virtual void DestroyRenderer(CRenderer*& _pRenderer);
    // An input manager for the main window; the caller owns it.
    virtual CInputManager* CreateInputManager() = 0;
    // A network manager, not started; the caller owns it.
    virtual Base::CNetworkManager* CreateNetworkManager() = 0;
    virtual int32_t GetDesktopWidth() = 0;
    virtual int32_t GetDesktopHeight() = 0;
    // The folder under which programs keep their data (the game's folder is
    // made below it); empty when there is none.
    virtual const Base::CDirName& GetAppDataFolder() = 0;
    // The cursor shows while its counter (0 at first) is 0 or more; each call
    // moves it by one.
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;
    virtual Language::Type GetDefaultLanguage() = 0;
    // Opens the address in the browser when it starts with exactly "http://".
    virtual void OpenURL(const Base::CString& _strURL) = 0;

    CSysConsole* GetConsole() const { return m_pConsole; }

    // The game's folder given by the environment variable QUILLMOOR_USER_DIR
    // (it replaces "<app data>\Corvale Studio\<program>\"), or empty when the
    // variable is unset, empty or not a valid folder name.
    static Base::CDirName GetUserFolderOverride();
    // A POSIX path as a directory name (backslashes, closing backslash); empty
    // when the path is empty or not a valid directory name.
    static Base::CDirName MakeDirName(const char* _pPath);
    // French for a locale name whose language code is "fr" (fr, fr_FR, fr-CA,
    // fr_BE.UTF-8, ...), English for anything else, the empty name included.
    static Language::Type LanguageFromLocale(const char* _pLocale);
    // The language of the first of LC_ALL, LC_MESSAGES and LANG that is set
    // and not empty; English when none is.
    static Language::Type LanguageFromEnvironment();
    // True when the text starts with exactly "http://" (case-sensitive).
    static bool IsOpenableURL(const Base::CString& _strURL);

protected:
    CSysConsole* m_pConsole = nullptr;
};
} // namespace Engine
