#pragma once

// Base::CPosixSocket: the socket of CPosixNetworkManager, a TCP connection
// over IPv4. The handle is non-blocking: every wait is a poll bounded by the
// socket's time-out and deadline; sends never raise SIGPIPE.
//
// A host name is looked up on a thread of its own, so that the look-up too
// ends by the wait time: the result lives in state the thread shares with the
// waiting socket, so a look-up given up on finishes into that state, never
// into a socket that may be gone. Numeric addresses need no look-up.

#include "foundation/Socket.h"

#include <netinet/in.h>

#include <string>

namespace Base
{
class CPosixSocket : public CSocket
{
    ZK_DECLARE_TYPE(CPosixSocket, CSocket)

    CPosixSocket(const CString& _strHostName, int _iPort);
    // Closes the handle when it is still open.
    ~CPosixSocket() override;

    // True when data can be read now or arrives within the wait time. A peer
    // that closed, or an error, makes it false from then on.
    bool IsReadable() const override;
    // Looks the host up (IPv4), then connects without blocking longer than the
    // wait time. False when the host is unknown, the connection is refused or
    // the wait runs out.
    bool Connect() override;
    void Close() override;
    int Receive(CBuffer& _Buffer, uint32_t _uLength) override;
    int Send(const CBuffer& _Buffer) override;

    bool IsOpen() const { return m_iHandle >= 0; }

    // The look-up of a host name's first IPv4 address (getaddrinfo); it may
    // block. Replaceable for tests; returns the previous function.
    using HostLookup = bool (*)(const std::string& _strHost, in_addr& _Address);
    static HostLookup SetHostLookup(HostLookup _pLookup);

private:
    int m_iHandle = -1;
    sockaddr_in m_Address{};
};
} // namespace Base
