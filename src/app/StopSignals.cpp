/*
 * A stop request becomes a number that stopSignal() hands to whoever polls it.
 */
#include "app/StopSignals.h"

#include <signal.h>

namespace app {

namespace {
volatile sig_atomic_t gSignal = 0;

void note(int sig) { gSignal = sig; }
}  // namespace

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = note;
    sigemptyset(&sa.sa_mask);
    // Without SA_RESTART, a blocking call the signal interrupts can fail with EINTR.
    sa.sa_flags = 0;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int stopSignal() { return gSignal; }

}  // namespace app
