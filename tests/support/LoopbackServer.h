#pragma once

// A one-connection TCP server on 127.0.0.1 for the socket and HTTP tests. It
// listens on a free port, accepts one connection in its own thread, reads the
// request (up to the blank line and a Content-Length body, or until the peer
// closes) and hands the connection to the scenario. Destroying the server
// wakes a scenario that waits (WaitForStop), then joins the thread.
//
// No wait here ends on the clock but for a hang: a client that never comes,
// a request never finished, a peer that never closes or a scenario never
// stopped end after HangLimit, minutes past what any machine, however loaded,
// takes; a test that meets that limit has hung. A test that wants to know
// whether its client gave up before the server let go (its own time-out,
// not the server's) asks IsInScenario as the client returns.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace TestSupport
{
class CLoopbackServer
{
public:
    // Called with the accepted connection and the request read from it.
    using Scenario = std::function<void(CLoopbackServer& _Server, int _iConnection, const std::string& _strRequest)>;

    // _bReadRequest: read the request before the scenario runs.
    explicit CLoopbackServer(Scenario _Scenario, bool _bReadRequest = true);
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    int GetPort() const { return m_iPort; }
    // "127.0.0.1:<port>".
    std::string GetHost() const { return "127.0.0.1:" + std::to_string(m_iPort); }
    // The request as it was read, once the scenario has run: a scenario that
    // waits (WaitForStop) is told to stop, then the thread is joined.
    std::string TakeRequest();

    // Milliseconds after which a wait counts as hung.
    static constexpr int HangLimit = 5 * 60 * 1000;

    // Sends every byte (for the scenarios).
    static void SendAll(int _iConnection, const std::string& _strText);
    // Waits until the server is destroyed or _iMilliseconds have passed; true
    // when it was told to stop.
    bool WaitForStop(int _iMilliseconds = HangLimit);
    // Reads everything until the peer closes (or hangs).
    static std::string ReadAll(int _iConnection);
    // Reads one request (up to the blank line and a Content-Length body, or
    // until the peer closes), as the server does before the scenario runs.
    static std::string ReadRequest(int _iConnection);
    // True from the connection's acceptance until the scenario returns.
    bool IsInScenario() const { return m_bInScenario; }

    // A port on 127.0.0.1 that nothing listens on.
    static int GetClosedPort();

private:
    void Run(Scenario _Scenario, bool _bReadRequest);
    void Join();

    int m_iListener = -1;
    int m_iPort = 0;
    int m_StopPipe[2] = {-1, -1};
    std::string m_strRequest;
    std::atomic<bool> m_bInScenario = false;
    std::thread m_Thread;
};
} // namespace TestSupport
