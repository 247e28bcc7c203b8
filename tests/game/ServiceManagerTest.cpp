// The web-service client against a loopback server: the replies it reads,
// its failure answers within the time-out, the request it sends, and silence
// without a host.

#include "game/ServiceManager.h"

#include "foundation/Logger.h"
#include "foundation/PosixNetworkManager.h"

#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>

using TestSupport::CLoopbackServer;

namespace
{
// In milliseconds, for the tests that must sit out a whole time-out: short, because each such
// exchange really waits this long.
constexpr uint32_t TimeOut = 800;
// A time-out that an exchange reaches only when it waits for it: a server that
// answers does so in a small part of it on any machine, however loaded. An
// exchange that must reach its own time-out meets a server that holds it
// until destroyed; the test asks whether the server still held it as the
// manager gave up (IsInScenario): no bound on the clock's time but the lower
// one.
constexpr uint32_t LongTimeOut = 60000;
// A reply sent this long after the request comes after the time-out (its
// server is destroyed first, as the test goes on).
constexpr int Late = int(TimeOut) + 30000;
// Written without a leading slash. The request line the server receives has one, so the manager
// puts it in front.
const char* const ServicePath = "games/vun/services/vunservice.php";

// Makes a server script that sends the body with status 200 and its exact length. The length is
// needed, since the manager takes a reply without one as no answer. The body is captured by value
// because the script runs after this function has returned.
CLoopbackServer::Scenario Answer(const std::string& _strBody)
{
    return [_strBody](CLoopbackServer&, int _iConnection, const std::string&) {
        CLoopbackServer::SendAll(_iConnection, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                                   std::to_string(_strBody.size()) + "\r\n\r\n" + _strBody);
    };
}

// Measured on the steady clock, which does not jump when the system time is set.
int64_t MillisecondsSince(std::chrono::steady_clock::time_point _Start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _Start).count();
}

// Starts a network manager for each test and stops it afterwards. The managers from Make hold a
// pointer to it, so they must not be used after TearDown.
class ServiceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Network.Start()); }
    void TearDown() override { m_Network.Stop(); }

    // Without a second argument the manager gets the long time-out, so a reply that is merely slow
    // on a loaded machine does not turn into a failure.
    std::unique_ptr<Game::CServiceManager> Make(const std::string& _strHost, uint32_t _uTimeOut = LongTimeOut)
    {
        auto pManager = std::make_unique<Game::CServiceManager>(&m_Network, _strHost, ServicePath);
        pManager->SetTimeOut(_uTimeOut);
        return pManager;
    }

    Base::CPosixNetworkManager m_Network;
};
} // namespace

TEST_F(ServiceManagerTest, PingAnswersTheReplyTimeOnlyForPong)
{
    // The default holds until SetTimeOut is called. The empty host does no harm here, as nothing
    // is sent.
    EXPECT_EQ(Game::CServiceManager(&m_Network, "", ServicePath).GetTimeOut(), 200u);
    const struct
    {
        const char* m_pBody;
        bool m_bAnswers;
    } cases[] = {{"Pong", true}, {"Pong more", true}, {"pong", false}, {"", false}, {"Ping", false}};
    // The reply must start with "Pong" in exactly this letter case. What follows is ignored, so
    // "Pong more" answers and "pong" does not.
    for (const auto& test : cases)
    {
        // Each case has its own server, so the request taken below is the one this case sent.
        CLoopbackServer server(Answer(test.m_pBody));
        auto pManager = Make(server.GetHost());
        const uint32_t uAnswer = pManager->Ping();
        if (test.m_bAnswers)
            EXPECT_LT(uAnswer, LongTimeOut) << test.m_pBody;
        else
            EXPECT_EQ(uAnswer, Game::CServiceManager::NoAnswer) << test.m_pBody;
        // The request is compared byte for byte, including the missing blank after
        // "Content-Type:". The length 13 is that of "Function=Ping": 9 characters up to the equals
        // sign and 4 for the name.
        EXPECT_EQ(server.TakeRequest(), "POST /games/vun/services/vunservice.php HTTP/1.1\r\n"
                                        "Host: " + server.GetHost() + "\r\n"
                                        "Connection: close\r\n"
                                        "Content-Length: 13\r\n"
                                        "Content-Type:application/x-www-form-urlencoded\r\n"
                                        "\r\n"
                                        "Function=Ping");
    }
}

TEST_F(ServiceManagerTest, OnlyAReplyWithStatus200Answers)
{
    for (const char* pStatus : {"302 Found", "500 Internal Server Error", "404 Not Found"})
    {
        // With status 200 each body would give the opposite result: "Pong" a reply time and
        // "FALSE" a game out of date. An unchanged default therefore shows that the body was
        // ignored.
        for (const char* pBody : {"Pong", "FALSE"})
        {
            const std::string strReply = std::string("HTTP/1.1 ") + pStatus +
                                         "\r\nContent-Length: " + std::to_string(std::strlen(pBody)) +
                                         "\r\n\r\n" + pBody;
            CLoopbackServer server([strReply](CLoopbackServer&, int _iConnection, const std::string&)
                                   { CLoopbackServer::SendAll(_iConnection, strReply); });
            auto pManager = Make(server.GetHost());
            if (std::string(pBody) == "Pong")
                EXPECT_EQ(pManager->Ping(), Game::CServiceManager::NoAnswer) << pStatus;
            else
                EXPECT_TRUE(pManager->IsGameUpToDate("1.0.1")) << pStatus;
        }
    }
    // A header that names no length is no answer either (its body is not read).
    CLoopbackServer server(
        [](CLoopbackServer&, int _iConnection, const std::string&)
        { CLoopbackServer::SendAll(_iConnection, "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nPong"); });
    // The body does say "Pong", so the missing Content-Length is all that can make this fail.
    EXPECT_EQ(Make(server.GetHost())->Ping(), Game::CServiceManager::NoAnswer);
}

TEST_F(ServiceManagerTest, OnlyAnExplicitFalseMeansNotUpToDate)
{
    const struct
    {
        const char* m_pBody;
        bool m_bUpToDate;
    } cases[] = {{"FALSE", false}, {"false", false}, {"False and more", false},
                 {"0", true},      {"", true},       {"TRUE", true}};
    // "FALSE" is matched at the start and in any letter case, unlike "Pong". Everything else, even
    // "0" or an empty body, leaves the game counted as up to date, so a broken service does not
    // report an update.
    for (const auto& test : cases)
    {
        CLoopbackServer server(Answer(test.m_pBody));
        auto pManager = Make(server.GetHost());
        EXPECT_EQ(pManager->IsGameUpToDate("1.0.1"), test.m_bUpToDate) << test.m_pBody;
        // The length 37 counts the whole form: 23 for "Function=IsGameUpToDate", 1 for the
        // ampersand and 13 for "Version=1.0.1".
        EXPECT_EQ(server.TakeRequest(), "POST /games/vun/services/vunservice.php HTTP/1.1\r\n"
                                        "Host: " + server.GetHost() + "\r\n"
                                        "Connection: close\r\n"
                                        "Content-Length: 37\r\n"
                                        "Content-Type:application/x-www-form-urlencoded\r\n"
                                        "\r\n"
                                        "Function=IsGameUpToDate&Version=1.0.1");
    }
}

TEST_F(ServiceManagerTest, NoReplyInTimeGivesTheFailureAnswersWithinTheTimeOut)
{
    // WaitForStop gives true when the server is being destroyed, and then nothing is sent. Its
    // body is "FALSE" so that a reply wrongly accepted would turn the update check's result
    // around.
    const CLoopbackServer::Scenario late = [](CLoopbackServer& _Server, int _iConnection, const std::string&) {
        if (!_Server.WaitForStop(Late))
            CLoopbackServer::SendAll(_iConnection, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nFALSE");
    };
    // Takes the request and then keeps the connection open without a word, so the client sees
    // neither data nor a close.
    const CLoopbackServer::Scenario silent = [](CLoopbackServer& _Server, int, const std::string&) {
        _Server.WaitForStop();
    };
    for (const auto& scenario : {late, silent})
    {
        for (bool bPing : {true, false})
        {
            // The server outlives the call and is destroyed at the end of each round, which is
            // what releases the waiting scenario.
            CLoopbackServer server(scenario);
            auto pManager = Make(server.GetHost(), TimeOut);
            const auto start = std::chrono::steady_clock::now();
            if (bPing)
                EXPECT_EQ(pManager->Ping(), Game::CServiceManager::NoAnswer);
            else
                EXPECT_TRUE(pManager->IsGameUpToDate("1.0.1"));
            // The bound is 750 ms. A failure that comes sooner would have another cause than the
            // time-out, such as a connection that broke.
            EXPECT_GE(MillisecondsSince(start), int64_t(TimeOut) - 50);
            EXPECT_TRUE(server.IsInScenario()) << "the manager waited for the server to let go";
        }
    }

    // A refused connection answers at once, not at the time-out.
    auto pRefused = Make("127.0.0.1:" + std::to_string(CLoopbackServer::GetClosedPort()));
    // One clock covers both calls below: a ping and an update check together have to stay under a
    // single time-out.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pRefused->Ping(), Game::CServiceManager::NoAnswer);
    EXPECT_TRUE(pRefused->IsGameUpToDate("1.0.1"));
    EXPECT_LT(MillisecondsSince(start), int64_t(LongTimeOut));
}

// The service manager asks the server to close after its answer, and takes a
// few KB of body at most: a reply announcing more is no answer, at once and
// without reading it.
TEST_F(ServiceManagerTest, RepliesAreCappedAndTheConnectionIsClosed)
{
    {
        CLoopbackServer server(
            [](CLoopbackServer& _Server, int _iConnection, const std::string&)
            {
                // The announced length of ten thousand million does not fit into 32 bits, and just
                // 64 KB really follow.
                CLoopbackServer::SendAll(_iConnection, "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n" +
                                                           std::string(65536, 'P'));
                // The connection stays open after those 64 KB. A client that tried to read the
                // announced length would hang here until its time-out and fail the bound on the
                // elapsed time.
                _Server.WaitForStop();
            });
        auto pManager = Make(server.GetHost());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(pManager->Ping(), Game::CServiceManager::NoAnswer);
        EXPECT_LT(MillisecondsSince(start), int64_t(LongTimeOut));
        // The line ends on both sides make sure that the whole header line is matched and not a
        // part of another one.
        EXPECT_NE(server.TakeRequest().find("\r\nConnection: close\r\n"), std::string::npos);
    }
    {
        // 4 characters and 4092 blanks make 4096 bytes, exactly the cap, which is still accepted.
        CLoopbackServer server(Answer("Pong" + std::string(4092, ' ')));
        EXPECT_LT(Make(server.GetHost())->Ping(), LongTimeOut) << "4 KB is still an answer";
    }
    {
        // One blank more makes 4097 bytes. The body starts with "Pong" as before, so its size
        // alone causes the refusal.
        CLoopbackServer server(Answer("Pong" + std::string(4093, ' ')));
        EXPECT_EQ(Make(server.GetHost())->Ping(), Game::CServiceManager::NoAnswer);
    }
}

// Whatever the service does, the update check logs one Information line that
// says what came back or why nothing did.
TEST_F(ServiceManagerTest, TheUpdateCheckLogsWhatCameBack)
{
    // Collects the lines the logger hands out. It is registered by address and has to stay alive
    // for as long as it is subscribed.
    struct SLines : Base::CEventSubscriber<void(const Base::CString&)>
    {
        void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }
        std::vector<std::string> m_Lines;
    } lines;
    Base::CLogger::GetInstance().SubscribeToLines(&lines);
    // Sends a complete reply as given, for the cases whose status or header Answer cannot produce.
    const auto Send = [](const std::string& _strReply)
    {
        return [_strReply](CLoopbackServer&, int _iConnection, const std::string&)
        { CLoopbackServer::SendAll(_iConnection, _strReply); };
    };
    // Each case pairs a server's behaviour with the words the log line must contain. In the
    // garbage case unprintable bytes show as question marks and a long body is cut with dots. The
    // silent case names its time-out twice, as the number 200 and in the text "within 200 ms", so
    // the two must be changed together.
    const struct
    {
        const char* m_pName;
        CLoopbackServer::Scenario m_Scenario;
        uint32_t m_uTimeOut;
        std::string m_strOutcome;
    } cases[] = {
        {"true", Answer("TRUE"), LongTimeOut, " answered \"TRUE\" in "},
        {"false", Answer("FALSE"), LongTimeOut, " answered \"FALSE\" in "},
        {"garbage", Answer(std::string("\x01\xff") + std::string(100, 'g')), LongTimeOut,
         " answered \"??gggggggggggggggggggggggggggggggggggggg...\" in "},
        {"server error", Send("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nPong"),
         LongTimeOut, " replied with the status 500"},
        {"redirection", Send("HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n"), LongTimeOut,
         " replied with the status 302"},
        {"silent", [](CLoopbackServer& _Server, int, const std::string&) { _Server.WaitForStop(); }, 200,
         " within 200 ms"},
        {"endless header", Send("HTTP/1.1 200 OK\r\n" + std::string(100000, 'x')), LongTimeOut,
         " was refused: Error: Bad HTTP Header Fields - Line too long"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_pName);
        CLoopbackServer server(test.m_Scenario);
        auto pManager = Make(server.GetHost(), test.m_uTimeOut);
        // Cleared right before the call, so that the count below covers this update check and
        // nothing logged earlier.
        lines.m_Lines.clear();
        const bool bUpToDate = pManager->IsGameUpToDate("1.0.1");
        // Has to stop the test if it fails, because front() on an empty list is undefined.
        ASSERT_EQ(lines.m_Lines.size(), 1u);
        const std::string& strLine = lines.m_Lines.front();
        EXPECT_TRUE(strLine.starts_with("[Information] Update check of version 1.0.1: ")) << strLine;
        EXPECT_NE(strLine.find(test.m_strOutcome), std::string::npos) << strLine;
        // The expected ending is chosen by the returned value, so the log and the result cannot
        // disagree. For a status 500 or a time-out that is the ending for a game up to date.
        EXPECT_TRUE(strLine.ends_with(bUpToDate ? "; the game counts as up to date" : "; an update is available"))
            << strLine;
    }
    // The address is kept in a variable because the manager and the expected text must name the
    // same port.
    const std::string strClosed = "127.0.0.1:" + std::to_string(CLoopbackServer::GetClosedPort());
    const struct
    {
        std::string m_strHost;
        std::string m_strLine;
    } unreachable[] = {
        {"", "[Information] Update check of version 1.0.1: no service host is set; the game counts as up to date"},
        {strClosed, "[Information] Update check of version 1.0.1: no connection to " + strClosed +
                        "; the game counts as up to date"},
    };
    // Here the whole line is compared, as it holds no measured time or other changing part.
    for (const auto& test : unreachable)
    {
        lines.m_Lines.clear();
        EXPECT_TRUE(Make(test.m_strHost)->IsGameUpToDate("1.0.1"));
        EXPECT_EQ(lines.m_Lines, std::vector<std::string>{test.m_strLine});
    }
    Base::CLogger::GetInstance().UnsubscribeFromLines(&lines);
}

TEST_F(ServiceManagerTest, WithoutAHostNothingIsAsked)
{
    // Atomic because the scenario sets it on the server's side while the test itself is busy in
    // the manager's calls.
    std::atomic<bool> bConnected = false;
    {
        CLoopbackServer server([&bConnected](CLoopbackServer&, int, const std::string&) { bConnected = true; });
        // The server runs but this manager is not told of it. Both calls must return their failure
        // answers without any connection.
        auto pManager = Make("");
        EXPECT_EQ(pManager->Ping(), Game::CServiceManager::NoAnswer);
        EXPECT_TRUE(pManager->IsGameUpToDate("1.0.1"));
        // The opposite case: a host that would answer, but no network manager. A null pointer is
        // accepted and gives no answer.
        Game::CServiceManager noNetwork(nullptr, server.GetHost(), ServicePath);
        EXPECT_EQ(noNetwork.Ping(10), Game::CServiceManager::NoAnswer);
    }
    // Read after the block, when the server is gone and its scenario can no longer change the
    // flag.
    EXPECT_FALSE(bConnected);
}
