/*
 * Maps the stream calls onto the virtual Send and Receive, and works out how long one wait may
 * last.
 */
#include "foundation/Socket.h"

#include "foundation/Buffer.h"
#include "foundation/Clock.h"

#include <algorithm>

namespace Base
{
CSocket::CSocket(const CString& _strHostName, int _iPort) : m_strHostName(_strHostName), m_iPort(_iPort)
{
}

uint32_t CSocket::GetSize() const
{
    return IsReadable() ? 0xFFFFFFFFu : 0u;
}

uint32_t CSocket::Write(const CBuffer& _Buffer)
{
    int iSent = Send(_Buffer);
    // Cast directly, −1 would read as 4294967295 bytes sent.
    return iSent < 0 ? 0u : uint32_t(iSent);
}

void CSocket::Read(CBuffer& _Destination, uint32_t /*_uOffset*/, uint32_t _uLength)
{
    Receive(_Destination, _uLength);
}

int CSocket::GetWaitTime() const
{
    int iWait = std::max(m_iTimeOut, 0);
    if (m_uDeadline == 0)
        return iWait;
    uint64_t uNow = GetTimeMilliseconds();
    // Tested before the subtraction, which would wrap past the deadline. With a time-out of 200
    // and 50 ms left, the wait is 50.
    if (uNow >= m_uDeadline)
        return -1;
    return int(std::min<uint64_t>(uint64_t(iWait), m_uDeadline - uNow));
}
} // namespace Base
