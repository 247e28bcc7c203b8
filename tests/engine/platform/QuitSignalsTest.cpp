// SIGTERM, SIGHUP and SIGINT in a child process (death tests): a request the
// frame loop takes, one it never takes (ended within a second with the
// signal's status and the log's last line), and a second signal (ended at
// once); a fatal signal writes the last line and keeps its status. SDL is started in the child, as in the
// game, whose own handlers would otherwise turn the signal into a quit event that nothing reads.

#include "engine/platform/QuitSignals.h"

#include "foundation/Assert.h"
#include "foundation/FileName.h"
#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
int64_t NowMilliseconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return int64_t(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

std::string ReadText(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class QuitSignalsDeathTest : public testing::Test
{
protected:
    void SetUp() override { m_strDir = TestSupport::MakeTempDir("quit_signals"); }

    // In the child: a log file, the handlers, SDL's event loop; then the
    // signals, the moment of the first written down for the parent, and a
    // mark that the process lived on past the last of them.
    void StartAndSignal(std::initializer_list<int> _Signals) const
    {
        Base::CLogger::GetInstance().SetFileName(Base::CFileName(Base::CString(m_strDir + "/event.log")));
        Base::CLogger::GetInstance().Log("started");
        Engine::CQuitSignals::Install();
        SDL_Init(SDL_INIT_EVENTS);
        std::ofstream(m_strDir + "/sent") << NowMilliseconds();
        for (int iSignal : _Signals)
            raise(iSignal);
        std::ofstream(m_strDir + "/lived");
    }
    // In the child: a frame loop that never comes back, for ten seconds at most.
    static void Hang()
    {
        for (const int64_t iEnd = NowMilliseconds() + 10000; NowMilliseconds() < iEnd;)
            usleep(10000);
        _exit(0);
    }
    // In the parent: milliseconds from the first signal to now, and the log's last line.
    int64_t SinceSent() const { return NowMilliseconds() - std::stoll(ReadText(m_strDir + "/sent")); }
    std::string LastLine() const
    {
        std::string strLog = ReadText(m_strDir + "/event.log");
        while (!strLog.empty() && (strLog.back() == '\n' || strLog.back() == '\r'))
            strLog.pop_back();
        return strLog.substr(strLog.find_last_of('\n') + 1);
    }

    std::string m_strDir;
};
} // namespace

TEST_F(QuitSignalsDeathTest, TheFrameLoopTakesTheRequestOnce)
{
    EXPECT_EXIT(
        {
            StartAndSignal({SIGTERM});
            const bool bTaken = Engine::CQuitSignals::TakeRequest();
            const bool bTakenTwice = Engine::CQuitSignals::TakeRequest();
            // Past the wait: a request taken is never cut short.
            usleep(useconds_t(Engine::CQuitSignals::TakeWithin.count() * 1000 + 500000));
            _exit(bTaken && !bTakenTwice ? 3 : 4);
        },
        testing::ExitedWithCode(3), "");
}

TEST_F(QuitSignalsDeathTest, ARequestNotTakenEndsTheProcessWithinASecond)
{
    static_assert(Engine::CQuitSignals::TakeWithin < std::chrono::seconds(1));
    EXPECT_EXIT(
        {
            StartAndSignal({SIGTERM});
            Hang();
        },
        testing::KilledBySignal(SIGTERM), "");
    const int64_t iWaited = SinceSent();
    EXPECT_GE(iWaited, Engine::CQuitSignals::TakeWithin.count() - 50);
    EXPECT_LT(iWaited, 6000);
    EXPECT_EQ(LastLine(), "[System][Warning] Application ended by signal 15 without Shutdown");
}

// A hang-up (the terminal closed) is a request like the others. (One death
// test a test: the child runs the test's body again up to its own.)
TEST_F(QuitSignalsDeathTest, AHangUpIsARequestToo)
{
    EXPECT_EXIT(
        {
            StartAndSignal({SIGHUP});
            Hang();
        },
        testing::KilledBySignal(SIGHUP), "");
    EXPECT_GE(SinceSent(), Engine::CQuitSignals::TakeWithin.count() - 50);
    EXPECT_EQ(LastLine(), "[System][Warning] Application ended by signal 1 without Shutdown");
}

TEST_F(QuitSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            StartAndSignal({SIGINT, SIGINT});
            Hang();
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/lived"))
        << "the second signal did not end the process at once";
    EXPECT_EQ(LastLine(), "[System][Warning] Application ended by signal 2 without Shutdown");
}

// An abort (a library's failed assertion, say) ends the process with its own
// status, after the hook and the log's last line.
TEST_F(QuitSignalsDeathTest, AFatalSignalWritesTheLastLineAndKeepsItsStatus)
{
    EXPECT_EXIT(
        {
            StartAndSignal({});
            Engine::CQuitSignals::SetFatalSignalHook(
                [](int _iSignal)
                {
                    if (_iSignal == SIGABRT)
                        Base::CLogger::GetInstance().WriteLineFromSignalHandler("hook");
                });
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    const std::string strLog = ReadText(m_strDir + "/event.log");
    EXPECT_NE(strLog.find("hook\r\n[System][Warning] Application ended by signal 6 without Shutdown"),
              std::string::npos)
        << strLog;
}

// Standard error piped to a program that has ended: the report written there
// fails, and the game goes on (here to its own end).
TEST_F(QuitSignalsDeathTest, AClosedStandardErrorIsNoReasonToEnd)
{
    EXPECT_EXIT(
        {
            StartAndSignal({});
            int Pipe[2];
            if (pipe(Pipe) != 0)
                _exit(2);
            close(Pipe[0]);
            dup2(Pipe[1], STDERR_FILENO);
            Base::ShowErrorMessage("Nobody reads this");
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}
