/*
 * Identifies socket peers through SO_PEERCRED and this process through getuid.
 */
#include "base/PeerUser.h"

#include <sys/socket.h>
#include <unistd.h>

bool peerUserId(int socketDescriptor, unsigned& userId)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    // Set only on success; a failed query leaves the caller's value alone.
    userId = credentials.uid;
    return true;
}

unsigned currentUserId()
{
    return getuid();
}
