#pragma once

// Base::CSocket: a TCP connection that is also a byte stream, so that the
// ordinary stream reader and writer run over it. Made and destroyed by a
// network manager (NetworkManager.h).
//
// Every wait of the socket (connecting, sending, waiting for data) lasts at
// most its time-out, and never beyond its deadline when one is set: a peer that
// says nothing, or trickles, cannot hold the caller longer than that. A peer
// that closes, or a connection that fails, ends the data for good: the socket
// is then no longer readable.

#include "foundation/Stream.h"
#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class CSocket : public CStream
{
    ZK_DECLARE_TYPE(CSocket, CStream)

    static constexpr int DefaultTimeOut = 200;

    CSocket(const CString& _strHostName, int _iPort);
    ~CSocket() override = default;

    // 0xFFFFFFFF while the socket is readable, else 0.
    uint32_t GetSize() const override;
    // Sends the whole buffer (Send); the number of bytes sent.
    uint32_t Write(const CBuffer& _Buffer) override;
    // Receives up to _uLength bytes into the destination (Receive); the offset
    // is not used.
    void Read(CBuffer& _Destination, uint32_t _uOffset, uint32_t _uLength) override;

    // Resolves the host and connects, waiting at most the time-out.
    virtual bool Connect() = 0;
    virtual void Close() = 0;
    // One receive of at most _uLength bytes of what has arrived: the buffer
    // holds what was received; the count, 0 when nothing was there (or the peer
    // closed), −1 on an error.
    virtual int Receive(CBuffer& _Buffer, uint32_t _uLength) = 0;
    // Sends every byte of the buffer, continuing after partial sends; the number
    // of bytes sent, or −1 when nothing could be sent.
    virtual int Send(const CBuffer& _Buffer) = 0;

    void SetTimeOut(int _iMilliseconds) { m_iTimeOut = _iMilliseconds; }
    int GetTimeOut() const { return m_iTimeOut; }

    // A point in time (GetTimeMilliseconds) after which no wait goes on and the
    // socket reports nothing more to read; 0 for none.
    void SetDeadline(uint64_t _uMilliseconds) { m_uDeadline = _uMilliseconds; }
    uint64_t GetDeadline() const { return m_uDeadline; }

    // The peer closed the connection or it failed: no more data will come.
    bool HasEnded() const { return m_bEnded; }
    // A send failed.
    bool HasFailed() const { return m_bFailed; }

    const CString& GetHostName() const { return m_strHostName; }
    int GetPort() const { return m_iPort; }

protected:
    // How long a wait may last now, in milliseconds: the time-out, cut at the
    // deadline; −1 when the deadline has passed.
    int GetWaitTime() const;

    CString m_strHostName;
    int m_iPort;
    int m_iTimeOut = DefaultTimeOut;
    uint64_t m_uDeadline = 0;
    mutable bool m_bEnded = false;
    bool m_bFailed = false;
};
} // namespace Base
