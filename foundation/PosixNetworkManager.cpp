/*
 * Makes sockets with new, to match the delete in CNetworkManager's DestroySocket.
 */
#include "foundation/PosixNetworkManager.h"

#include "foundation/PosixSocket.h"

namespace Base
{
CSocket* CPosixNetworkManager::CreateSocket(const CString& _strHostName, int _iPort)
{
    return new CPosixSocket(_strHostName, _iPort);
}
} // namespace Base
