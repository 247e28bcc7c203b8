/*
 * Serves a single connection from a thread that the constructor starts. Run polls the listener
 * together with the stop pipe, accepts, optionally reads the request, calls the scenario and
 * closes the connection. Join writes one byte to that pipe, and nobody reads it back, so the pipe
 * stays readable and every later WaitForStop returns at once. The request string is written by the
 * thread and read by TakeRequest only after the join, so it needs no lock.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport
{
namespace
{
int ListenOnLoopback(int& _iPort)
{
    int iSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below then tells which one it was.
    Address.sin_port = 0;
    if (iSocket < 0 || bind(iSocket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 ||
        listen(iSocket, 4) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t uLength = sizeof(Address);
    getsockname(iSocket, reinterpret_cast<sockaddr*>(&Address), &uLength);
    _iPort = ntohs(Address.sin_port);
    return iSocket;
}

// Waits for data on the handle up to the time left; false when none came.
bool WaitReadable(int _iHandle, std::chrono::steady_clock::time_point _End)
{
    // The end is a fixed point in time, so a peer that sends byte by byte cannot stretch the total
    // wait. Less than a millisecond left rounds down to 0 and counts as over. A closed peer also
    // counts as readable, and the recv that follows then returns 0.
    auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(_End - std::chrono::steady_clock::now());
    if (Left.count() <= 0)
        return false;
    pollfd Entry{_iHandle, POLLIN, 0};
    return poll(&Entry, 1, int(Left.count())) == 1;
}

std::string ReadOneRequest(int _iConnection)
{
    auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(CLoopbackServer::HangLimit);
    std::string strRequest;
    // npos stands for a length not yet known: no request is that long, so the size check below
    // cannot end the loop before the header is complete.
    size_t uWanted = std::string::npos;
    while (WaitReadable(_iConnection, End))
    {
        char Chunk[4096];
        ssize_t iCount = recv(_iConnection, Chunk, sizeof(Chunk), 0);
        if (iCount <= 0)
            break;
        strRequest.append(Chunk, size_t(iCount));
        size_t uHeaderEnd = strRequest.find("\r\n\r\n");
        if (uHeaderEnd != std::string::npos && uWanted == std::string::npos)
        {
            // The field name is matched in exactly this spelling, and 16 is its length with the
            // colon and space. A match past the header's end belongs to the body and is ignored.
            // With the blank line found at offset 60 and "Content-Length: 5", the request is
            // complete at 60 + 4 + 5 = 69 bytes.
            size_t uField = strRequest.find("Content-Length: ");
            size_t uBody = uField == std::string::npos || uField > uHeaderEnd
                               ? 0
                               : std::strtoul(strRequest.c_str() + uField + 16, nullptr, 10);
            uWanted = uHeaderEnd + 4 + uBody;
        }
        if (strRequest.size() >= uWanted)
            break;
    }
    return strRequest;
}
} // namespace

CLoopbackServer::CLoopbackServer(Scenario _Scenario, bool _bReadRequest)
{
    // Listening starts here and not in the thread, so a client may connect as soon as the
    // constructor returns; it waits in the backlog until Run accepts it.
    m_iListener = ListenOnLoopback(m_iPort);
    if (pipe(m_StopPipe) != 0)
        throw std::runtime_error("cannot make a pipe");
    m_Thread = std::thread([this, _Scenario = std::move(_Scenario), _bReadRequest]() mutable {
        Run(std::move(_Scenario), _bReadRequest);
    });
}

CLoopbackServer::~CLoopbackServer()
{
    // The thread uses these handles until it ends, so they are closed only after the join.
    Join();
    close(m_StopPipe[0]);
    close(m_StopPipe[1]);
    close(m_iListener);
}

void CLoopbackServer::Join()
{
    // Makes a second call harmless, as when the destructor follows TakeRequest.
    if (!m_Thread.joinable())
        return;
    char cByte = 1;
    (void)!write(m_StopPipe[1], &cByte, 1);
    m_Thread.join();
}

std::string CLoopbackServer::TakeRequest()
{
    Join();
    return m_strRequest;
}

void CLoopbackServer::Run(Scenario _Scenario, bool _bReadRequest)
{
    pollfd Entries[2] = {{m_iListener, POLLIN, 0}, {m_StopPipe[0], POLLIN, 0}};
    // A stop without a client ends the run before the scenario. When both handles are ready the
    // connection wins, so a client that has already connected is still served.
    if (poll(Entries, 2, HangLimit) <= 0 || !(Entries[0].revents & POLLIN))
        return;
    int iConnection = accept(m_iListener, nullptr, nullptr);
    if (iConnection < 0)
        return;
    m_bInScenario = true;
    if (_bReadRequest)
        m_strRequest = ReadOneRequest(iConnection);
    _Scenario(*this, iConnection, m_strRequest);
    // Cleared before the close, so a client that returns because of this close finds IsInScenario
    // false. The scenario leaves the closing to this method.
    m_bInScenario = false;
    close(iConnection);
}

void CLoopbackServer::SendAll(int _iConnection, const std::string& _strText)
{
    size_t uSent = 0;
    while (uSent < _strText.size())
    {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a peer that has
        // gone into an error return, which ends the loop, instead of a SIGPIPE that would end the
        // process.
        ssize_t iCount = send(_iConnection, _strText.data() + uSent, _strText.size() - uSent, MSG_NOSIGNAL);
        if (iCount <= 0)
            return;
        uSent += size_t(iCount);
    }
}

bool CLoopbackServer::WaitForStop(int _iMilliseconds)
{
    pollfd Entry{m_StopPipe[0], POLLIN, 0};
    return poll(&Entry, 1, _iMilliseconds) == 1;
}

std::string CLoopbackServer::ReadAll(int _iConnection)
{
    auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangLimit);
    std::string strData;
    while (WaitReadable(_iConnection, End))
    {
        char Chunk[65536];
        ssize_t iCount = recv(_iConnection, Chunk, sizeof(Chunk), 0);
        if (iCount <= 0)
            break;
        strData.append(Chunk, size_t(iCount));
    }
    return strData;
}

std::string CLoopbackServer::ReadRequest(int _iConnection)
{
    return ReadOneRequest(_iConnection);
}

int CLoopbackServer::GetClosedPort()
{
    int iPort = 0;
    int iSocket = ListenOnLoopback(iPort);
    close(iSocket);
    return iPort;
}
} // namespace TestSupport
