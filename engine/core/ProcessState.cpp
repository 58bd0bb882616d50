#include "engine/core/ProcessState.h"

#include <vector>

namespace engine {
namespace {

// Made on first use: registrations run during static initialisation, in any order of files.
std::vector<ProcessStateReset>& Resets() {
    static std::vector<ProcessStateReset> resets;
    return resets;
}

}  // namespace

bool RegisterProcessStateReset(ProcessStateReset reset) {
    Resets().push_back(reset);
    return true;
}

void ResetProcessState() {
    for (ProcessStateReset reset : Resets()) {
        reset();
    }
}

}  // namespace engine
