#pragma once

namespace app {

// SIGTERM and SIGINT for a headless run: the handler only notes the signal, and the frame loop
// ends the run as a quit would (the trace flushed), answering 128 + the signal as the status.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

}  // namespace app
