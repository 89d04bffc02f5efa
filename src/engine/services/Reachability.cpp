/*
 * Tells whether a host accepts TCP connections, from a fixed mode or by trying one. A probe
 * resolves the name and tries its addresses in turn until one connects, then closes the socket
 * without sending data. The call blocks its thread, and the timeout does not cover name
 * resolution.
 */
#include "engine/services/Reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine::services {

namespace {
// Connects one resolved address without blocking past the timeout.
bool connectOne(const addrinfo* a, int timeoutMs) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        // The socket turns writable when the attempt ends, whether it worked or not, so SO_ERROR
        // is read below for the outcome.
        pollfd p{fd, POLLOUT, 0};
        int r;
        do r = ::poll(&p, 1, timeoutMs);
        while (r < 0 && errno == EINTR);
        // Zero means the timeout passed, which leaves ok false.
        if (r == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return ok;
}
}  // namespace

bool Reachability::probe(const std::string& host, int port, int timeoutMs) {
    if (host.empty() || port <= 0 || port > 65535) return false;
    addrinfo hints{};
    // Accepts both IPv4 and IPv6 addresses.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list) {
        Log::debug("reachability: cannot resolve " + host);
        return false;
    }
    bool ok = false;
    // The timeout applies per address: three silent ones at 1000 ms take about 3000 ms.
    for (const addrinfo* a = list; a && !ok; a = a->ai_next) ok = connectOne(a, timeoutMs);
    ::freeaddrinfo(list);
    return ok;
}

bool Reachability::isReachable(const std::string& host, int port) const {
    bool ok = false;
    const char* how = "probe";
    // The two fixed modes never touch the network.
    switch (mode_) {
        case Mode::Online:
            ok = true;
            how = "online";
            break;
        case Mode::Offline:
            how = "offline";
            break;
        case Mode::Probe:
            ok = probe(host, port, timeoutMs_);
            break;
    }
    Trace::emit("standin", {{"provider", "reachability"},
                            {"op", "probe"},
                            {"host", host},
                            {"port", port},
                            {"mode", how},
                            {"reachable", ok}});
    return ok;
}

}  // namespace engine::services
