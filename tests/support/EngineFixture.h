#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

struct LogEntry {
    std::string text;
    std::string stackTrace;
    engine::LogType type;
};

// A fresh engine per test, with the log captured (and kept off stderr unless the test fails).
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine& GetEngine() { return *_engine; }
    void Frames(int count) { _engine->RunFrames(count); }
    void Frame() { _engine->RunFrame(); }

    const std::vector<LogEntry>& Logs() const { return _logs; }
    // How many entries had exactly this text.
    int CountLog(const std::string& text) const;
    bool HasLog(const std::string& text) const { return CountLog(text) > 0; }
    void ClearLogs() { _logs.clear(); }

private:
    std::vector<LogEntry> _logs;
    std::unique_ptr<engine::ScopedLogListener> _listener;
    std::unique_ptr<engine::Engine> _engine;
    bool _stderrWas = true;
};

}  // namespace testing_support
