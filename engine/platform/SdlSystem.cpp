/*
 * Implements the system on SDL2 and POSIX, with video started lazily: window creation and the
 * desktop size queries both go through StartVideo, which does nothing once it has succeeded. A
 * failed start or window leaves m_pWindow null and the reason in m_strWindowFailure, which
 * CreateRenderer passes on to the context. The renderer and the input manager take the window as
 * it is when they are made, so CreateMainWindow comes before both.
 */
#include "engine/platform/SdlSystem.h"

#include "engine/platform/AnsiConsole.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SdlInputManager.h"
#include "engine/platform/XWindowGuard.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SDLGLContext.h"
#include "foundation/Logger.h"
#include "foundation/PosixNetworkManager.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; OpenURL passes it on so that the opener inherits
// the environment.
extern char** environ;

namespace Engine
{
namespace
{
void LogWarning(const Base::CString& _strText)
{
    Base::CLogger::GetInstance().Log(_strText, Base::LogLevel::Warning);
}

// The program's icon: a white cow's head with black patches on a green field,
// 16 x 16 cells drawn 2 x 2 pixels each.
void SetIcon(SDL_Window* _pWindow)
{
    // One letter per cell; 'g' has no case below and keeps the default green.
    static const char* const s_Rows[16] = {
        "gggggggggggggggg", "ggkkggggggggkkgg", "ggkwwwwwwwwwwkgg", "gggwwkkwwwwwwggg",
        "gggwkkkwwwkkwggg", "gggwkkwwwwkkwggg", "gggwwwwwwwwwwggg", "ggggwwwwwwwwgggg",
        "ggggwwwwwwwwgggg", "ggggppppppppgggg", "gggppkppppkpgggg", "gggppkppppkppggg",
        "ggggppppppppgggg", "gggggppppppggggg", "gggggggggggggggg", "gggggggggggggggg"};
    constexpr int Scale = 2;
    SDL_Surface* pSurface =
        SDL_CreateRGBSurfaceWithFormat(0, 16 * Scale, 16 * Scale, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pSurface)
        return;
    for (int y = 0; y < 16 * Scale; ++y)
    {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond its 32 * 4 bytes
        // of pixels.
        uint8_t* pRow = static_cast<uint8_t*>(pSurface->pixels) + y * pSurface->pitch;
        for (int x = 0; x < 16 * Scale; ++x)
        {
            uint8_t rgb[3] = {70, 150, 60};
            // Integer division repeats each cell: pixels 6 and 7 both read cell 3.
            switch (s_Rows[y / Scale][x / Scale])
            {
            case 'w':
                rgb[0] = rgb[1] = rgb[2] = 245;
                break;
            case 'k':
                rgb[0] = rgb[1] = rgb[2] = 20;
                break;
            case 'p':
                rgb[0] = 240;
                rgb[1] = 170;
                rgb[2] = 180;
                break;
            default:
                break;
            }
            // RGBA32 names the byte order in memory, so these indices hold on either endianness.
            pRow[x * 4 + 0] = rgb[0];
            pRow[x * 4 + 1] = rgb[1];
            pRow[x * 4 + 2] = rgb[2];
            pRow[x * 4 + 3] = 255;
        }
    }
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_SetWindowIcon(_pWindow, pSurface);
    SDL_FreeSurface(pSurface);
}
} // namespace

CSdlSystem::CSdlSystem()
{
    s_pInstance = this;
    InstallErrorMessageBox();
}

CSdlSystem::~CSdlSystem()
{
    // The window goes before the video subsystem that made it.
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    CXWindowGuard::Release();
    if (m_bVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ReapChildren();
    // A system created later may have taken the pointer over; it must survive this one's end.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// Compares whole list entries. For "x11,dummy" and the driver "dummy", the first pass takes
// characters 0 to 2, the second starts at 4, finds no comma and runs to the end, 9, where it
// matches. Without a match uStart would become 10, past the size, and end the loop.
bool CSdlSystem::IsNamedVideoDriver(const char* _pDriver, const char* _pRequested)
{
    if (!_pDriver || !_pRequested)
        return false;
    // SDL_VIDEODRIVER may list several drivers, separated by commas.
    const std::string strRequested = _pRequested;
    size_t uStart = 0;
    while (uStart <= strRequested.size())
    {
        size_t uEnd = strRequested.find(',', uStart);
        if (uEnd == std::string::npos)
            uEnd = strRequested.size();
        if (SDL_strcasecmp(strRequested.substr(uStart, uEnd - uStart).c_str(), _pDriver) == 0)
            return true;
        uStart = uEnd + 1;
    }
    return false;
}

// Only success is remembered: after a failure the next call tries again.
bool CSdlSystem::StartVideo()
{
    if (m_bVideoStarted)
        return true;
    // Without XDG_RUNTIME_DIR no Wayland display can be reached, and the
    // Wayland library says so on stderr before the game's own message: SDL
    // tries the other drivers only (SDL_VIDEODRIVER, when set, still decides).
    const char* pRuntimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!pRuntimeDir || !*pRuntimeDir)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        m_strWindowFailure = Base::CString("Cannot start the video system: ") + SDL_GetError();
        LogWarning(m_strWindowFailure);
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: a game
    // no one can see or close. They serve only when asked for by name.
    const char* pDriver = SDL_GetCurrentVideoDriver();
    if (pDriver && (SDL_strcasecmp(pDriver, "offscreen") == 0 || SDL_strcasecmp(pDriver, "dummy") == 0) &&
        !IsNamedVideoDriver(pDriver, std::getenv("SDL_VIDEODRIVER")))
    {
        m_strWindowFailure = Base::CString("Cannot start the video system: no display (SDL offers only its \"") +
                             pDriver + "\" driver; set DISPLAY, or SDL_VIDEODRIVER to use it anyway)";
        // Undoes the successful start above. m_bVideoStarted is still false, so the destructor
        // will not stop it a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        LogWarning(m_strWindowFailure);
        return false;
    }
    m_bVideoStarted = true;
    Base::CLogger::GetInstance().Log(Base::CString("Video driver: ") + (pDriver ? pDriver : "unknown"));
    return true;
}

// The system owns the console, and the base destructor deletes it. A second call ends the first
// console, so pointers to it must not be kept.
CSysConsole* CSdlSystem::CreateConsole()
{
    delete m_pConsole;
    m_pConsole = new CAnsiConsole();
    return m_pConsole;
}

// Reports failure only through HasMainWindow and the log. The asked position is ignored, and an
// existing window is replaced.
void CSdlSystem::CreateMainWindow(const Base::CString& _strTitle, int32_t /*_iX*/, int32_t /*_iY*/,
                                  int32_t _iWidth, int32_t _iHeight)
{
    if (!StartVideo())
        return;
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
    // SDL applies OpenGL attributes when a window is created; set later, they would not affect
    // this one.
    CSDLGLContext::PrepareWindowAttributes();
    m_pWindow =
        SDL_CreateWindow(_strTitle.c_str(), 0, 0, _iWidth, _iHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!m_pWindow)
    {
        m_strWindowFailure = Base::CString("Cannot create the main window: ") + SDL_GetError();
        LogWarning(m_strWindowFailure);
        return;
    }
    SetIcon(m_pWindow);
    CXWindowGuard::Guard(m_pWindow);
    // The frame's top-left corner at the screen's; SDL places the client area.
    int iTop = 0;
    int iLeft = 0;
    // With a title bar of 30 and a left border of 5 the client area goes to (5, 30). If the sizes
    // are unknown, the client area itself goes to the corner.
    if (SDL_GetWindowBordersSize(m_pWindow, &iTop, &iLeft, nullptr, nullptr) != 0)
        iTop = iLeft = 0;
    SDL_SetWindowPosition(m_pWindow, iLeft, iTop);
    // Show and hide calls made before video started changed only the counter; this brings SDL in
    // line with it.
    ApplyCursor();
}

CRenderer* CSdlSystem::CreateRenderer()
{
    // The context is made even without a window, so that the failure surfaces with its reason when
    // the renderer starts.
    auto pContext = std::make_unique<CSDLGLContext>(m_pWindow);
    if (!m_pWindow)
        pContext->SetMissingWindowReason(m_strWindowFailure);
    auto* pRenderer = new CGLRenderer(std::move(pContext));
    // An idle screen is not drawn again 60 times a second.
    pRenderer->SetSkipUnchangedFrames(true);
    return pRenderer;
}

CInputManager* CSdlSystem::CreateInputManager()
{
    // SDL gives no window the id 0, so without a window the manager matches no window's events. A
    // window created anew gets another id, which an earlier manager does not serve.
    return new CSdlInputManager(m_pWindow ? SDL_GetWindowID(m_pWindow) : 0);
}

Base::CNetworkManager* CSdlSystem::CreateNetworkManager()
{
    return new Base::CPosixNetworkManager();
}

// Starts video if needed and measures the first display; 0 means the size is unknown.
int32_t CSdlSystem::GetDesktopWidth()
{
    SDL_DisplayMode mode;
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return mode.w;
}

int32_t CSdlSystem::GetDesktopHeight()
{
    SDL_DisplayMode mode;
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return mode.h;
}

// An unusable XDG_DATA_HOME falls through to HOME. Failure is not cached, so each later call
// searches and warns again.
const Base::CDirName& CSdlSystem::GetAppDataFolder()
{
    if (!m_AppDataFolder.IsEmpty())
        return m_AppDataFolder;
    const char* pDataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; a relative one is to be ignored.
    if (pDataHome && pDataHome[0] == '/')
        m_AppDataFolder = MakeDirName(pDataHome);
    if (m_AppDataFolder.IsEmpty())
    {
        const char* pHome = std::getenv("HOME");
        if (pHome && *pHome)
            m_AppDataFolder = MakeDirName((Base::CString(pHome) + "/.local/share").c_str());
    }
    if (m_AppDataFolder.IsEmpty())
        LogWarning("Cannot find the application data folder (set XDG_DATA_HOME or HOME)");
    return m_AppDataFolder;
}

void CSdlSystem::ApplyCursor()
{
    if (m_bVideoStarted)
        SDL_ShowCursor(m_iCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void CSdlSystem::ShowCursor()
{
    ++m_iCursorCounter;
    ApplyCursor();
}

// Calls nest: two hides from 0 give -2, one show gives -1, still hidden, and a second show gives
// 0, visible.
void CSdlSystem::HideCursor()
{
    --m_iCursorCounter;
    ApplyCursor();
}

Language::Type CSdlSystem::GetDefaultLanguage()
{
    SDL_Locale* pLocales = SDL_GetPreferredLocales();
    if (pLocales)
    {
        // The list ends with an entry whose language is null, so an empty list leads to the
        // environment. Otherwise the first entry alone decides, and it must be read before the
        // list is freed.
        const bool bFound = pLocales[0].language != nullptr;
        const Language::Type eLanguage =
            bFound ? LanguageFromLocale(pLocales[0].language) : Language::English;
        SDL_free(pLocales);
        if (bFound)
            return eLanguage;
    }
    return LanguageFromEnvironment();
}

void CSdlSystem::OpenURL(const Base::CString& _strURL)
{
    // Each opening also collects earlier openers that have ended, so they do not pile up as
    // zombies.
    ReapChildren();
    if (!IsOpenableURL(_strURL))
        return;
    // The address is one argument of the opener: nothing in it is interpreted.
    std::string strProgram = "xdg-open";
    // The argument array needs writable characters, hence the local copies.
    std::string strURL = _strURL;
    char* argv[] = {strProgram.data(), strURL.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0)
        m_Children.push_back(pid);
}

void CSdlSystem::ReapChildren()
{
    for (auto it = m_Children.begin(); it != m_Children.end();)
    {
        // 0 means still running. The pid means it has ended, and -1 that there is nothing to wait
        // for; both drop the entry.
        if (waitpid(*it, nullptr, WNOHANG) != 0)
            it = m_Children.erase(it);
        else
            ++it;
    }
}
} // namespace Engine
