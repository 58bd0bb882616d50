#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP end the run at the end of the current frame instead of killing the
// process, so that what the run keeps (saved data, the screenshot, the state summary) is written
// as at any other end; the process then exits with 128 + the signal's number. A second signal of
// the same kind kills at once, for a run that cannot finish its frame.
class QuitSignals {
public:
    // Takes over the three signals (and keeps the window library from taking them).
    static void Install();
    // The signal that asked the run to end, or 0.
    static int Received();
    // Forgets a received signal (tests).
    static void Clear();
};

}  // namespace engine
