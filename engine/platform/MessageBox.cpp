// Kept out of the unity batches (engine/CMakeLists.txt): Xlib's macros (None,
// Bool, ...) must not reach other files.

#include "engine/platform/MessageBox.h"

#include "engine/platform/SdlSystem.h"
#include "engine/platform/XErrorBox.h"
#include "engine/platform/XWindowGuard.h"
#include "foundation/Assert.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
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

// Xlib's calls the game makes on its own connection while the box waits,
// from the library SDL has loaded (null without one).
using XIOErrorHandlerFunction = int (*)(Display*);
struct SXlib
{
    XIOErrorHandlerFunction (*m_pSetIOErrorHandler)(XIOErrorHandlerFunction) = nullptr;
    int (*m_pConnectionNumber)(Display*) = nullptr;
};

SXlib LoadXlib()
{
    SXlib xlib;
    void* pLibrary = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!pLibrary)
        return xlib;
    xlib.m_pSetIOErrorHandler = reinterpret_cast<XIOErrorHandlerFunction (*)(XIOErrorHandlerFunction)>(
        dlsym(pLibrary, "XSetIOErrorHandler"));
    xlib.m_pConnectionNumber = reinterpret_cast<int (*)(Display*)>(dlsym(pLibrary, "XConnectionNumber"));
    // SDL keeps the library loaded as long as its video runs.
    dlclose(pLibrary);
    return xlib;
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
    // Ended before the request was made: nobody waits for this copy.
    if (getppid() != Owner)
        _exit(BoxNotShown);
}

void Encode(const std::u32string& _Line, std::string& _strOut)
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

// The copy of the game that shows the box: its X connection is the game's
// no longer (what it would write there goes nowhere), and the box's failure
// ends it.
[[noreturn]] void RunCopy(int _iGameConnection, const char* _pText, SDL_Window* _pOwner,
                          unsigned long _uOwnerWindow)
{
    if (_iGameConnection >= 0)
    {
        const int iNull = open("/dev/null", O_RDWR);
        if (iNull < 0 || dup2(iNull, _iGameConnection) < 0)
            _exit(BoxNotShown);
        close(iNull);
    }
    if (IsSet("DISPLAY"))
        _exit(ShowXErrorBox(_pText, _uOwnerWindow, BoxNotShown) ? 0 : BoxNotShown);
    // SDL's box, on a display without X: its lines bounded by characters.
    SErrorBoxBounds bounds;
    bounds.m_GlyphWidth = [](char32_t) { return 1; };
    bounds.m_iMaxWidth = int(ErrorBoxColumns);
    const std::vector<std::u32string> lines = FitErrorText(_pText, bounds);
    std::string strText;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            strText += '\n';
        Encode(lines[i], strText);
    }
    g_BoxOwner = getpid();
    int iResult = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", strText.c_str(), _pOwner);
    if (iResult != 0 && _pOwner)
        iResult = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", strText.c_str(), nullptr);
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

// One line of the box, as code points.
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
            lines.back().push_back(Code < 0x20 || (Code >= 0x7F && Code < 0xA0) ? U' ' : Code);
    }
    return lines;
}

// The width of characters in the box's font, a missing glyph's counted as
// its mark's.
struct SMeasure
{
    const SErrorBoxBounds& m_Bounds;

    int Width(char32_t _Code) const { return std::max(m_Bounds.m_GlyphWidth(_Code), 0); }
    int Width(const CLine& _Line) const
    {
        int iWidth = 0;
        for (char32_t Code : _Line)
            iWidth += Width(Code);
        return iWidth;
    }
    bool Fits(const CLine& _Line) const
    {
        return _Line.size() <= ErrorBoxColumns && Width(_Line) <= m_Bounds.m_iMaxWidth;
    }
};

// A word wider than a line keeps its start and its end (a path's file name)
// around "...", each at most half of what is left beside it.
CLine Shortened(const CLine& _Word, const SMeasure& _Measure)
{
    if (_Measure.Fits(_Word))
        return _Word;
    const CLine Dots = U"...";
    const size_t uHalfColumns = (ErrorBoxColumns - Dots.size()) / 2;
    const int iHalfWidth = (_Measure.m_Bounds.m_iMaxWidth - _Measure.Width(Dots)) / 2;
    const auto Part = [&](bool _bHead)
    {
        size_t uCount = 0;
        for (int iWidth = 0; uCount < uHalfColumns && uCount < _Word.size(); ++uCount)
        {
            const char32_t Code = _bHead ? _Word[uCount] : _Word[_Word.size() - 1 - uCount];
            if (iWidth + _Measure.Width(Code) > iHalfWidth)
                break;
            iWidth += _Measure.Width(Code);
        }
        return uCount;
    };
    return _Word.substr(0, Part(true)) + Dots + _Word.substr(_Word.size() - Part(false));
}

// The line broken between words into lines that fit.
void Wrap(const CLine& _Line, const SMeasure& _Measure, std::vector<CLine>& _Out)
{
    CLine current;
    bool bAny = false;
    for (size_t uStart = 0; uStart <= _Line.size();)
    {
        size_t uEnd = _Line.find(U' ', uStart);
        if (uEnd == CLine::npos)
            uEnd = _Line.size();
        if (uEnd > uStart)
        {
            const CLine word = Shortened(_Line.substr(uStart, uEnd - uStart), _Measure);
            if (!current.empty() && !_Measure.Fits(current + U' ' + word))
            {
                _Out.push_back(std::move(current));
                current.clear();
            }
            if (!current.empty())
                current += U' ';
            current += word;
            bAny = true;
        }
        uStart = uEnd + 1;
    }
    if (!current.empty() || !bAny)
        _Out.push_back(std::move(current));
}
} // namespace

std::vector<std::u32string> FitErrorText(std::string_view _Text, const SErrorBoxBounds& _Bounds)
{
    const SMeasure measure{_Bounds};
    std::vector<CLine> lines;
    for (CLine line : DecodeLines(_Text))
    {
        for (char32_t& Code : line)
            if (_Bounds.m_GlyphWidth(Code) < 0)
                Code = MissingGlyphMark;
        Wrap(line, measure, lines);
    }
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    const size_t uMaxLines = std::clamp<size_t>(_Bounds.m_uMaxLines, 1, ErrorBoxLines);
    if (lines.size() > uMaxLines)
    {
        const size_t uMore = lines.size() - (uMaxLines - 1);
        lines.resize(uMaxLines - 1);
        // Shorter where the line is narrow.
        const std::string strCount = std::to_string(uMore);
        CLine more;
        for (const std::string& strMore :
             {"... and " + strCount + " more lines, in the log", "... and " + strCount + " more"})
        {
            more = CLine(strMore.begin(), strMore.end());
            if (measure.Fits(more))
                break;
        }
        lines.push_back(Shortened(more, measure));
    }
    return lines;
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
    const char* pText = _pText ? _pText : "";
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
    unsigned long uOwnerWindow = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (pOwner && SDL_GetWindowWMInfo(pOwner, &info) && info.subsystem == SDL_SYSWM_X11 &&
        xlib.m_pConnectionNumber)
    {
        iGameConnection = xlib.m_pConnectionNumber(info.info.x11.display);
        uOwnerWindow = info.info.x11.window;
    }

    std::fflush(stderr);
    g_BoxOwner = getpid();
    const pid_t Copy = fork();
    if (Copy == 0)
        RunCopy(iGameConnection, pText, pOwner, uOwnerWindow);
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
