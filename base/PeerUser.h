#pragma once

// The user on the other end of a connected local (Unix domain) socket, as the
// kernel recorded it when the connection was made; false when it cannot tell.
bool peerUserId(int socketDescriptor, unsigned& userId);

// The real user id of this process.
unsigned currentUserId();
