#pragma once

// Base::CNetworkManager: starts and stops the network layer and makes sockets.
// The implementation of this system is CPosixNetworkManager.

#include "foundation/String.h"
#include "foundation/Uncopyable.h"

namespace Base
{
class CSocket;

class CNetworkManager : public IUncopyable
{
    ZK_DECLARE_TYPE(CNetworkManager, IUncopyable)

    ~CNetworkManager() override = default;

    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // A new socket for the host and port, not yet connected.
    virtual CSocket* CreateSocket(const CString& _strHostName, int _iPort) = 0;
    // Deletes the socket; nothing for null.
    virtual void DestroySocket(CSocket* _pSocket);
};
} // namespace Base
