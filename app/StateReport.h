#pragma once

#include <string>

namespace app {

// Counts the log entries of a run, for the state summary.
class LogCounter {
public:
    LogCounter();
    ~LogCounter();
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;
    int errors = 0;
    int warnings = 0;
    int exceptions = 0;

private:
    unsigned long long _id;
};

// A JSON summary of the running game (the loaded scenes, the active one, frame and time), printed
// by --state-json at exit so that tests and tools can check where a run ended.
std::string StateReportJson(const LogCounter& logs);

}  // namespace app
