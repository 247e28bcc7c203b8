// A failed check as the game meets it, with a report of a chosen shape, for
// the error box's tests on a real display:
//
//     error_box_probe <log file> wide|letters|ampersands|tall|plain
//
// wide: one line of 64 KiB, most of it one word; letters, ampersands: one
// line of 64 KiB of words of small letters, or of "&"; tall: 3,000 lines;
// plain: one short line. Like
// the game: the quit signals, the error box, SDL's 1024 x 768 window with the
// focus, and an exit handler that never returns (as a thread's end waited for
// in a copy of the process that has none of its threads). The check's stop
// ends the process with 1 after the log's last line.

#include "engine/platform/MessageBox.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SdlSystem.h"
#include "engine/platform/StandardStreams.h"

#include "foundation/Assert.h"
#include "foundation/FileName.h"
#include "foundation/Logger.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
// Waits at exit for a signal that never comes.
struct SWaitsAtExit
{
    ~SWaitsAtExit()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Never.wait(lock, [] { return false; });
    }
    std::mutex m_Mutex;
    std::condition_variable m_Never;
};
SWaitsAtExit g_WaitsAtExit;
} // namespace

int main(int argc, char** argv)
{
    Engine::OpenClosedStandardStreams();
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: error_box_probe <log file> wide|letters|ampersands|tall|plain\n");
        return 2;
    }
    Engine::CQuitSignals::Install();
    Engine::InstallErrorMessageBox();
    Base::CLogger::GetInstance().SetFileName(Base::CFileName(Base::CString(argv[1])));
    Base::CLogger::GetInstance().Log("Probe starting");

    Engine::CSdlSystem system;
    system.CreateMainWindow("Error box probe", 0, 0, 1024, 768);
    if (!system.HasMainWindow())
    {
        std::fprintf(stderr, "error_box_probe: no window\n");
        return 2;
    }

    // As the game, the window has taken its events, its focus among them,
    // before the check fails (a few seconds at most: a window manager gives
    // it the focus as it maps it).
    for (int i = 0; i < 500 && SDL_GetKeyboardFocus() != system.GetWindow(); ++i)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }

    std::string strMessage;
    if (std::strcmp(argv[2], "wide") == 0)
        strMessage = "Data\\Params.tvkgameparams: the key \"BarneyX\" holds \"" +
                     std::string(64 * 1024, 'W') + "\", not a whole number from 0 to 2147483647";
    else if (std::strcmp(argv[2], "letters") == 0 || std::strcmp(argv[2], "ampersands") == 0)
    {
        const std::string strWords = std::strcmp(argv[2], "letters") == 0
                                         ? "the quick brown fox jumps over the lazy dog "
                                         : "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&& ";
        while (strMessage.size() < 64 * 1024)
            strMessage += strWords;
    }
    else if (std::strcmp(argv[2], "tall") == 0)
        for (int i = 1; i <= 3000; ++i)
            strMessage += "Line " + std::to_string(i) + " of a tall report\n";
    else
        strMessage =
            "Data\\Params.tvkgameparams: the key \"BarneyX\" holds \"x\", not a whole number from 0 to "
            "2147483647";
    ZK_CHECK_AS(false, "0 <= Seconds <= MaxSeconds", strMessage);
    return 0;
}
