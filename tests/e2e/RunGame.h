#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real executable with the arguments (no shell involved) and collects its output. The
// run gets SDL's dummy drivers unless `unset` names variables to remove from its environment.
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& unset = {});

// A fresh empty folder for saved data, removed when the test program ends.
std::string FreshDataDir();

}  // namespace e2e
