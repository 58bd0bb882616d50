#pragma once

namespace engine {

// The engine's static faces (Application, Screen, Settings, Random, the log's listeners, Resources'
// caches, ...) keep process-wide state. It has one way back to its defaults: ResetProcessState(),
// which an engine runs when it is torn down and the test fixture runs before each test, so that
// nothing one engine set is seen by the next. Each holder of such state registers its reset beside
// the state (a namespace-scope constant), so the reset reaches exactly the state the program has.
using ProcessStateReset = void (*)();

// Adds a reset, run by every later ResetProcessState() in the order of registration. Returns true
// (for the constant that makes the call).
bool RegisterProcessStateReset(ProcessStateReset reset);

void ResetProcessState();

}  // namespace engine
