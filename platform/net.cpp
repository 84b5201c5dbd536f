// UDP port probes on POSIX.
#include "platform.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

// Binds an IPv4 UDP port on all local addresses; the caller owns the returned socket until
// platform_udp_close, and -1 means failure.
int platform_udp_bind(int port) {
    if (port < 0 || port > 65535) return -1;
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system pick a free port.
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

void platform_udp_close(int handle) {
    // A failed bind's -1 is ignored; 0 is a valid descriptor.
    if (handle >= 0) close(handle);
}
