/*
 * Puts the process-wide engine state into a known condition before each test and takes it down
 * afterwards. The log listener is installed before the engine is created and removed after it is
 * destroyed, so messages from startup and shutdown are captured too.
 */
#include "support/EngineFixture.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/AnalyticsSdks.h"

namespace testing_support {

EngineTest::EngineTest() {
    engine::ResetProcessState();  // whatever ran before without an engine
    // Each test starts with fresh SDKs.
    engine::AdMediationSdk::SetCurrent(nullptr);
    engine::SocialSdk::SetCurrent(nullptr);
    engine::AttributionSdk::SetCurrent(nullptr);
    // Remembered so that the destructor can put back the setting that was in force before the
    // test.
    _stderrWas = engine::Log::StderrEnabled();
    engine::Log::SetStderrEnabled(false);
    _listener = std::make_unique<engine::ScopedLogListener>(
        [this](std::string_view text, std::string_view trace, engine::LogType type) {
            // The views are copied into strings because the entries are kept beyond the callback.
            _logs.push_back({std::string(text), std::string(trace), type});
        });
    engine::Application::ClearQuitRequest();
    engine::Application::SetHeadless(true);
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::InitState(12345);
    engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);
    _engine = std::make_unique<engine::Engine>();
}

EngineTest::~EngineTest() {
    _engine.reset();
    engine::AdMediationSdk::SetCurrent(nullptr);
    engine::SocialSdk::SetCurrent(nullptr);
    engine::AttributionSdk::SetCurrent(nullptr);
    _listener.reset();
    if (::testing::Test::HasFailure()) {
        for (const auto& e : _logs) {
            std::fprintf(stderr, "[log %s] %s\n", std::string(engine::ToString(e.type)).c_str(),
                         e.text.c_str());
        }
    }
    engine::Log::SetStderrEnabled(_stderrWas);
}

// Compares the whole text, so a message that merely contains it is not counted.
int EngineTest::CountLog(const std::string& text) const {
    return static_cast<int>(std::count_if(_logs.begin(), _logs.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace testing_support
