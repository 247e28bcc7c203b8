#pragma once

// Base::CPosixNetworkManager: the network manager over POSIX sockets. The
// sockets need no start-up here: Start and Stop succeed and do nothing.

#include "foundation/NetworkManager.h"

namespace Base
{
class CPosixNetworkManager : public CNetworkManager
{
    ZK_DECLARE_TYPE(CPosixNetworkManager, CNetworkManager)

    CPosixNetworkManager() = default;
    ~CPosixNetworkManager() override = default;

    bool Start() override { return true; }
    bool Stop() override { return true; }
    // A new CPosixSocket.
    CSocket* CreateSocket(const CString& _strHostName, int _iPort) override;
};
} // namespace Base
