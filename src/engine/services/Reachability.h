#pragma once

#include <string>

namespace engine::services {

// Whether a host can be reached: a TCP connection is opened and closed at once. Headless runs
// and tests never reach outside the machine: they answer from the setting, or probe a listener
// on 127.0.0.1.
class Reachability {
public:
    enum class Mode { Probe, Online, Offline };
    explicit Reachability(Mode mode = Mode::Probe, int timeoutMs = 2000)
        : mode_(mode), timeoutMs_(timeoutMs) {}

    // Online and Offline answer at once; Probe connects (blocking for at most the timeout).
    bool isReachable(const std::string& host, int port) const;
    // One real probe: true when a TCP connection to host:port opened within timeoutMs.
    static bool probe(const std::string& host, int port, int timeoutMs);

    Mode mode() const { return mode_; }

private:
    Mode mode_;
    int timeoutMs_;
};

}  // namespace engine::services
