// Kept out of the unity batches (engine/CMakeLists.txt): Xlib's macros (None,
// Bool, ...) must not reach other files.

#include "engine/platform/MessageBox.h"

#include "engine/platform/SdlSystem.h"
#include "engine/platform/XWindowGuard.h"
#include "foundation/Assert.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Engine
{
namespace
{
bool IsSet(const char* _pName)
{
    const char* pValue = std::getenv(_pName);
    return pValue && *pValue;
}

// The copy's status when it could not show the box.
constexpr int BoxNotShown = 3;

// The process showing a box (0: none): the game while it forks its copy, the
// copy while SDL forks the one that draws.
std::atomic<pid_t> g_BoxOwner{0};

// Xlib's handlers, from the library SDL has loaded (null without one).
using XIOErrorHandlerFunction = int (*)(Display*);
struct SXlib
{
    XErrorHandler (*m_pSetErrorHandler)(XErrorHandler) = nullptr;
    XIOErrorHandlerFunction (*m_pSetIOErrorHandler)(XIOErrorHandlerFunction) = nullptr;
    int (*m_pConnectionNumber)(Display*) = nullptr;
    Display* (*m_pOpenDisplay)(const char*) = nullptr;
    int (*m_pCloseDisplay)(Display*) = nullptr;
};

SXlib LoadXlib()
{
    SXlib xlib;
    void* pLibrary = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!pLibrary)
        return xlib;
    xlib.m_pSetErrorHandler =
        reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(pLibrary, "XSetErrorHandler"));
    xlib.m_pSetIOErrorHandler = reinterpret_cast<XIOErrorHandlerFunction (*)(XIOErrorHandlerFunction)>(
        dlsym(pLibrary, "XSetIOErrorHandler"));
    xlib.m_pConnectionNumber = reinterpret_cast<int (*)(Display*)>(dlsym(pLibrary, "XConnectionNumber"));
    xlib.m_pOpenDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(pLibrary, "XOpenDisplay"));
    xlib.m_pCloseDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(pLibrary, "XCloseDisplay"));
    // SDL keeps the library loaded as long as its video runs.
    dlclose(pLibrary);
    return xlib;
}

// In the copy: how the last process SDL forked to draw the box ended (its
// exit status, BoxNotShown when killed; -1 while none has ended).
volatile sig_atomic_t g_iDrawerStatus = -1;

void OnDrawerEnded(int, siginfo_t* _pInfo, void*)
{
    g_iDrawerStatus = _pInfo->si_code == CLD_EXITED ? _pInfo->si_status : BoxNotShown;
}

// In the copies: an X error (a window the server refuses, a display that
// goes away) ends the copy at once. Xlib's own answer, exit(), would run the
// game's exit handlers in a copy that has none of the game's threads.
int EndCopyOnXError(Display*, XErrorEvent*)
{
    _exit(BoxNotShown);
}

// The process drawing the box fails with its display; the copy meets its
// connection taken from it (see RunCopy) only as SDL ends the box, after the
// drawing process: the box was shown when that one ended well.
int EndCopyOnXIOError(Display*)
{
    _exit(g_iDrawerStatus == 0 ? 0 : BoxNotShown);
}

// In the game while it answers its window manager: the display went away.
// Xlib ends the process when this handler returns, so it never does: the
// wait goes on without the display.
sigjmp_buf g_DisplayLost;

int OnGameXIOError(Display*)
{
    siglongjmp(g_DisplayLost, 1);
}

void SetSignalsForCopy()
{
    struct sigaction Default = {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    for (int iSignal : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
                        SIGSYS, SIGQUIT, SIGXCPU, SIGXFSZ})
        sigaction(iSignal, &Default, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// In a copy forked while a box is shown: the copy ends when the process that
// shows the box ends, however it ends (a signal, an exit, SIGKILL), and a
// signal sent to the copy ends it at once instead of running the game's quit
// handlers in it (nor do its faults write the game's last line).
void OnForkedChild()
{
    const pid_t Owner = g_BoxOwner.load();
    if (Owner == 0)
        return;
    SetSignalsForCopy();
    g_iDrawerStatus = -1;
    // Ended before the request was made: nobody waits for this copy.
    if (getppid() != Owner)
        _exit(BoxNotShown);
}

// The copy of the game that shows the box: its X connection is the game's
// no longer (what SDL writes on it around the box goes nowhere, what it
// reads ends the copy), X errors end it, and so does the box's failure.
[[noreturn]] void RunCopy(const SXlib& _Xlib, int _iGameConnection, const char* _pText, SDL_Window* _pOwner)
{
    if (_iGameConnection >= 0)
    {
        const int iNull = open("/dev/null", O_RDWR);
        if (iNull < 0 || dup2(iNull, _iGameConnection) < 0)
            _exit(BoxNotShown);
        close(iNull);
    }
    if (_Xlib.m_pSetErrorHandler)
        _Xlib.m_pSetErrorHandler(&EndCopyOnXError);
    if (_Xlib.m_pSetIOErrorHandler)
        _Xlib.m_pSetIOErrorHandler(&EndCopyOnXIOError);
    struct sigaction Ended = {};
    Ended.sa_sigaction = &OnDrawerEnded;
    sigemptyset(&Ended.sa_mask);
    Ended.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &Ended, nullptr);
    g_BoxOwner = getpid();
    int iResult = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", _pText, _pOwner);
    // Once more without owner, on a display that is still there.
    if (iResult != 0 && _pOwner && _Xlib.m_pOpenDisplay && _Xlib.m_pCloseDisplay)
    {
        if (Display* pDisplay = _Xlib.m_pOpenDisplay(nullptr))
        {
            _Xlib.m_pCloseDisplay(pDisplay);
            g_iDrawerStatus = -1;
            iResult = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", _pText, nullptr);
        }
    }
    _exit(iResult == 0 ? 0 : BoxNotShown);
}

// Waits for the copy; on the thread that owns the window, the window keeps
// answering its window manager meanwhile (pings, focus, exposure). True when
// the copy showed the box and ended well.
bool WaitForCopy(pid_t _Copy, bool _bAnswer)
{
    volatile bool bAnswer = _bAnswer;
    // The display went away: nothing more is asked of it.
    if (sigsetjmp(g_DisplayLost, 1) != 0)
        bAnswer = false;
    for (;;)
    {
        int iStatus = 0;
        const pid_t Ended = waitpid(_Copy, &iStatus, WNOHANG);
        if (Ended == _Copy)
            return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
        if (Ended < 0 && errno != EINTR)
            return false;
        if (bAnswer)
        {
            SDL_PumpEvents();
            // Nothing reads them any more: the game ends after the box.
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        poll(nullptr, 0, 20);
    }
}

// One line of the box, as code points, and back.
using CLine = std::u32string;

// Decodes UTF-8; a byte that starts no valid sequence is shown as "?", a
// control character as a space.
std::vector<CLine> DecodeLines(std::string_view _Text)
{
    std::vector<CLine> lines(1);
    for (size_t i = 0; i < _Text.size();)
    {
        const unsigned char uLead = static_cast<unsigned char>(_Text[i]);
        int iLength = uLead < 0x80           ? 1
                      : (uLead >> 5) == 0x6  ? 2
                      : (uLead >> 4) == 0xE  ? 3
                      : (uLead >> 3) == 0x1E ? 4
                                             : 0;
        char32_t Code = iLength == 1   ? uLead
                        : iLength == 2 ? uLead & 0x1F
                        : iLength == 3 ? uLead & 0x0F
                                       : uLead & 0x07;
        if (iLength == 0 || i + size_t(iLength) > _Text.size())
            iLength = 0;
        for (int j = 1; j < iLength; ++j)
        {
            const unsigned char uNext = static_cast<unsigned char>(_Text[i + size_t(j)]);
            if ((uNext & 0xC0) != 0x80)
            {
                iLength = 0;
                break;
            }
            Code = (Code << 6) | (uNext & 0x3F);
        }
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (iLength == 0 || Code < Smallest[iLength] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        {
            lines.back().push_back(U'?');
            ++i;
            continue;
        }
        i += size_t(iLength);
        if (Code == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(Code < 0x20 || Code == 0x7F ? U' ' : Code);
    }
    return lines;
}

void Encode(const CLine& _Line, std::string& _strOut)
{
    for (char32_t Code : _Line)
    {
        if (Code < 0x80)
            _strOut += char(Code);
        else if (Code < 0x800)
            _strOut += {char(0xC0 | (Code >> 6)), char(0x80 | (Code & 0x3F))};
        else if (Code < 0x10000)
            _strOut +=
                {char(0xE0 | (Code >> 12)), char(0x80 | ((Code >> 6) & 0x3F)), char(0x80 | (Code & 0x3F))};
        else
            _strOut += {char(0xF0 | (Code >> 18)), char(0x80 | ((Code >> 12) & 0x3F)),
                        char(0x80 | ((Code >> 6) & 0x3F)), char(0x80 | (Code & 0x3F))};
    }
}

// The width of a character in columns: two for the wide ones of the box's
// font (capitals, "m", "w", "@", "%"), and for any beyond ASCII, whose glyph
// is not known.
size_t Width(char32_t _Code)
{
    const bool bWide = (_Code >= U'A' && _Code <= U'Z') || _Code == U'm' || _Code == U'w' || _Code == U'@' ||
                       _Code == U'%' || _Code >= 0x80;
    return bWide ? 2 : 1;
}

size_t Width(const CLine& _Line)
{
    size_t uWidth = 0;
    for (char32_t Code : _Line)
        uWidth += Width(Code);
    return uWidth;
}

// A word wider than a line keeps its start and its end (a path's file name)
// around "...".
CLine Shortened(const CLine& _Word)
{
    if (Width(_Word) <= ErrorBoxColumns)
        return _Word;
    const size_t uHalf = (ErrorBoxColumns - 3) / 2;
    size_t uHead = 0;
    for (size_t uWidth = 0; uWidth + Width(_Word[uHead]) <= uHalf; ++uHead)
        uWidth += Width(_Word[uHead]);
    size_t uTail = 0;
    for (size_t uWidth = 0; uWidth + Width(_Word[_Word.size() - 1 - uTail]) <= uHalf; ++uTail)
        uWidth += Width(_Word[_Word.size() - 1 - uTail]);
    return _Word.substr(0, uHead) + U"..." + _Word.substr(_Word.size() - uTail);
}

// The line broken between words into lines of ErrorBoxColumns at most.
void Wrap(const CLine& _Line, std::vector<CLine>& _Out)
{
    CLine current;
    size_t uWidth = 0;
    bool bAny = false;
    for (size_t uStart = 0; uStart <= _Line.size();)
    {
        size_t uEnd = _Line.find(U' ', uStart);
        if (uEnd == CLine::npos)
            uEnd = _Line.size();
        if (uEnd > uStart)
        {
            const CLine word = Shortened(_Line.substr(uStart, uEnd - uStart));
            const size_t uWordWidth = Width(word);
            if (!current.empty() && uWidth + 1 + uWordWidth > ErrorBoxColumns)
            {
                _Out.push_back(std::move(current));
                current.clear();
                uWidth = 0;
            }
            if (!current.empty())
            {
                current += U' ';
                ++uWidth;
            }
            current += word;
            uWidth += uWordWidth;
            bAny = true;
        }
        uStart = uEnd + 1;
    }
    if (!current.empty() || !bAny)
        _Out.push_back(std::move(current));
}
} // namespace

std::string FitErrorText(std::string_view _Text)
{
    std::vector<CLine> lines;
    for (const CLine& line : DecodeLines(_Text))
        Wrap(line, lines);
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    if (lines.size() > ErrorBoxLines)
    {
        const size_t uMore = lines.size() - (ErrorBoxLines - 1);
        lines.resize(ErrorBoxLines - 1);
        const std::string strMore = "... and " + std::to_string(uMore) + " more lines, in the log";
        lines.push_back(DecodeLines(strMore).front());
    }
    std::string strText;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            strText += '\n';
        Encode(lines[i], strText);
    }
    return strText;
}

bool CanShowErrorMessageBox()
{
    const char* pHeadless = std::getenv("QUILLMOOR_HEADLESS");
    if (pHeadless && *pHeadless && std::strcmp(pHeadless, "0") != 0)
        return false;
    const char* pDriver = std::getenv("SDL_VIDEODRIVER");
    if (pDriver && (std::strcmp(pDriver, "dummy") == 0 || std::strcmp(pDriver, "offscreen") == 0))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void ShowErrorMessageBox(const char* _pText)
{
    if (!CanShowErrorMessageBox())
        return;
    const std::string strText = FitErrorText(_pText ? _pText : "");
    SDL_Window* pOwner = nullptr;
    if (CSdlSystem* pSystem = CSdlSystem::GetInstance())
    {
        // Up to a shown cursor, as many steps as it takes.
        while (pSystem->GetCursorCounter() < 0)
            pSystem->ShowCursor();
        // Owned by the game's window, the box stays above it: a click on the
        // game (which draws nothing while the box waits) would otherwise put
        // its window over the box, and every click and key meant for the box
        // would go to the game. Not a window destroyed under the game.
        if (!CXWindowGuard::IsWindowLost())
            pOwner = pSystem->GetWindow();
    }
    else
    {
        SDL_ShowCursor(SDL_ENABLE);
    }
    static const bool bGuarded = pthread_atfork(nullptr, nullptr, &OnForkedChild) == 0;
    (void)bGuarded;

    // The game's own X connection, which the copy must leave alone.
    const SXlib xlib = LoadXlib();
    int iGameConnection = -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (pOwner && SDL_GetWindowWMInfo(pOwner, &info) && info.subsystem == SDL_SYSWM_X11 &&
        xlib.m_pConnectionNumber)
        iGameConnection = xlib.m_pConnectionNumber(info.info.x11.display);

    std::fflush(stderr);
    g_BoxOwner = getpid();
    const pid_t Copy = fork();
    if (Copy == 0)
        RunCopy(xlib, iGameConnection, strText.c_str(), pOwner);
    g_BoxOwner = 0;
    // The thread that made the window (the first) answers for it.
    const bool bAnswer = iGameConnection >= 0 && gettid() == getpid() && xlib.m_pSetIOErrorHandler;
    XIOErrorHandlerFunction pPrevious = bAnswer ? xlib.m_pSetIOErrorHandler(&OnGameXIOError) : nullptr;
    const bool bShown = Copy > 0 && WaitForCopy(Copy, bAnswer);
    if (bAnswer)
        xlib.m_pSetIOErrorHandler(pPrevious);
    if (bShown)
        return;
    std::fprintf(stderr, "The error box could not be shown; the report is above.\n");
    std::fflush(stderr);
}

void InstallErrorMessageBox()
{
    Base::SetErrorMessageHandler(&ShowErrorMessageBox);
}
} // namespace Engine
