/*
 * Frees sockets where CSocket is a complete type, as delete needs.
 */
#include "foundation/NetworkManager.h"

#include "foundation/Socket.h"

namespace Base
{
void CNetworkManager::DestroySocket(CSocket* _pSocket)
{
    delete _pSocket;
}
} // namespace Base
