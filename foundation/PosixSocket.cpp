/*
 * Implements a TCP client over IPv4 whose waits take their limit from GetWaitTime. Connect drops
 * any former handle, resolves the host on a separate thread, starts a non-blocking connect and
 * polls for its outcome; IsReadable, Receive and Send then work on that handle. The end of the
 * stream or a hard receive error sets m_bEnded, and a failed Send sets m_bFailed. Connect clears
 * both flags, while Close leaves them.
 */
#include "foundation/PosixSocket.h"

#include "foundation/Buffer.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Base
{
namespace
{
// poll on one handle, repeated when a signal interrupts it. The number of
// ready handles (0 or 1), or −1.
int PollOne(int _iHandle, short _iEvents, int _iWait, short& _iReturned)
{
    pollfd Entry{};
    Entry.fd = _iHandle;
    Entry.events = _iEvents;
    int iResult;
    do
    {
        iResult = poll(&Entry, 1, _iWait);
    } while (iResult < 0 && errno == EINTR);
    _iReturned = Entry.revents;
    return iResult;
}

bool WouldBlock(int _iError)
{
    // EINTR counts as "try later", so a signal during recv does not mark the connection as ended.
    return _iError == EAGAIN || _iError == EWOULDBLOCK || _iError == EINTR;
}

bool LookUpWithGetAddrInfo(const std::string& _strHost, in_addr& _Address)
{
    addrinfo Hints{};
    Hints.ai_family = AF_INET;
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = nullptr;
    if (getaddrinfo(_strHost.c_str(), nullptr, &Hints, &pResult) != 0 || !pResult)
        return false;
    // Takes the first address of the list, copied out before the list is freed.
    _Address = reinterpret_cast<const sockaddr_in*>(pResult->ai_addr)->sin_addr;
    freeaddrinfo(pResult);
    return true;
}

std::atomic<CPosixSocket::HostLookup> g_pHostLookup{&LookUpWithGetAddrInfo};

// What a look-up thread and its socket share; whichever lets go last frees it.
struct SLookupState
{
    std::mutex m_Mutex;
    std::condition_variable m_Finished;
    bool m_bFinished = false;
    bool m_bFound = false;
    in_addr m_Address{};
};

// The host's address, looked up within _iWait milliseconds; false when it is
// unknown or the wait runs out first.
bool ResolveWithin(const std::string& _strHost, int _iWait, in_addr& _Address)
{
    // A numeric address needs neither thread nor wait, so it resolves even when _iWait is
    // negative.
    if (inet_pton(AF_INET, _strHost.c_str(), &_Address) == 1)
        return true;
    if (_iWait < 0)
        return false;
    auto pState = std::make_shared<SLookupState>();
    try
    {
        // getaddrinfo has no time limit, so it runs on a detached thread that the caller can stop
        // waiting for. The thread holds its own copy of the host and a share of the state, so both
        // outlive an early return.
        std::thread(
            [pState, _strHost, pLookup = g_pHostLookup.load()]
            {
                in_addr Address{};
                // The look-up runs before the lock is taken; holding the mutex here would keep the
                // waiting caller from timing out.
                const bool bFound = pLookup(_strHost, Address);
                std::lock_guard<std::mutex> Lock(pState->m_Mutex);
                pState->m_bFinished = true;
                pState->m_bFound = bFound;
                pState->m_Address = Address;
                pState->m_Finished.notify_all();
            })
            .detach();
    }
    catch (const std::system_error&)
    {
        return false;
    }
    std::unique_lock<std::mutex> Lock(pState->m_Mutex);
    // The predicate covers a look-up that finished before the wait began, as well as spurious
    // wake-ups.
    if (!pState->m_Finished.wait_for(Lock, std::chrono::milliseconds(_iWait), [&] { return pState->m_bFinished; }))
        return false;
    _Address = pState->m_Address;
    return pState->m_bFound;
}
} // namespace

CPosixSocket::HostLookup CPosixSocket::SetHostLookup(HostLookup _pLookup)
{
    // Null restores the default look-up; the previous one is returned so that a caller can put it
    // back.
    return g_pHostLookup.exchange(_pLookup ? _pLookup : &LookUpWithGetAddrInfo);
}

CPosixSocket::CPosixSocket(const CString& _strHostName, int _iPort) : CSocket(_strHostName, _iPort)
{
    m_Address.sin_family = AF_INET;
    // The port must lie in 0 to 65535, as 16 bits are kept, and is stored in network byte order.
    m_Address.sin_port = htons(uint16_t(_iPort));
}

CPosixSocket::~CPosixSocket()
{
    Close();
}

bool CPosixSocket::Connect()
{
    Close();
    m_bEnded = false;
    m_bFailed = false;

    if (!ResolveWithin(m_strHostName, GetWaitTime(), m_Address.sin_addr))
        return false;

    m_iHandle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_iHandle < 0)
        return false;

    if (connect(m_iHandle, reinterpret_cast<const sockaddr*>(&m_Address), sizeof(m_Address)) == 0)
        return true;
    if (errno != EINPROGRESS)
    {
        Close();
        return false;
    }
    short iReturned = 0;
    int iWait = GetWaitTime();
    if (iWait < 0 || PollOne(m_iHandle, POLLOUT, iWait, iReturned) != 1)
    {
        Close();
        return false;
    }
    // A refused connection also ends the poll, so being writable proves nothing; SO_ERROR holds
    // the real outcome.
    int iError = 0;
    socklen_t uLength = sizeof(iError);
    if (getsockopt(m_iHandle, SOL_SOCKET, SO_ERROR, &iError, &uLength) != 0 || iError != 0)
    {
        Close();
        return false;
    }
    return true;
}

void CPosixSocket::Close()
{
    if (m_iHandle >= 0)
        close(m_iHandle);
    // -1 marks the socket as closed, so a second Close cannot hit a handle number that has since
    // been reused.
    m_iHandle = -1;
}

bool CPosixSocket::IsReadable() const
{
    if (m_iHandle < 0 || m_bEnded)
        return false;
    int iWait = GetWaitTime();
    short iReturned = 0;
    if (iWait < 0 || PollOne(m_iHandle, POLLIN, iWait, iReturned) != 1)
        return false;
    // Readable may also mean that the peer closed: look at one byte.
    char cByte = 0;
    // MSG_PEEK leaves the byte in the queue for Receive.
    ssize_t iCount = recv(m_iHandle, &cByte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (iCount > 0)
        return true;
    if (iCount == 0 || !WouldBlock(errno))
        m_bEnded = true;
    return false;
}

int CPosixSocket::Receive(CBuffer& _Buffer, uint32_t _uLength)
{
    _Buffer.Clear();
    // Without a handle the result is -1; after the end it is 0, the same as when no data has
    // arrived yet.
    if (m_iHandle < 0 || m_bEnded)
        return m_iHandle < 0 ? -1 : 0;
    if (_uLength == 0)
        return 0;
    _Buffer.Resize(_uLength);
    ssize_t iCount = recv(m_iHandle, _Buffer.GetData(), _uLength, MSG_DONTWAIT);
    if (iCount > 0)
    {
        // Trims the buffer to what arrived: asking for 1024 bytes and getting 300 leaves a size of
        // 300.
        _Buffer.Resize(uint32_t(iCount));
        return int(iCount);
    }
    _Buffer.Clear();
    if (iCount == 0)
    {
        m_bEnded = true;
        return 0;
    }
    if (WouldBlock(errno))
        return 0;
    m_bEnded = true;
    return -1;
}

int CPosixSocket::Send(const CBuffer& _Buffer)
{
    if (m_iHandle < 0)
    {
        m_bFailed = true;
        return -1;
    }
    uint32_t uSize = _Buffer.GetSize();
    uint32_t uSent = 0;
    while (uSent < uSize)
    {
        // send may take only part: if 600 of 1000 bytes go out, the next pass offers the other
        // 400. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
        ssize_t iCount = send(m_iHandle, _Buffer.GetData() + uSent, uSize - uSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (iCount > 0)
        {
            uSent += uint32_t(iCount);
            continue;
        }
        // Tested before WouldBlock, which also accepts EINTR and would lead to a needless poll.
        if (iCount < 0 && errno == EINTR)
            continue;
        if (iCount < 0 && WouldBlock(errno))
        {
            short iReturned = 0;
            int iWait = GetWaitTime();
            if (iWait >= 0 && PollOne(m_iHandle, POLLOUT, iWait, iReturned) == 1)
                continue;
        }
        m_bFailed = true;
        break;
    }
    // After a partial send the count is returned with m_bFailed set; an empty buffer gives 0.
    if (uSent == 0 && uSize != 0)
        return -1;
    return int(uSent);
}
} // namespace Base
