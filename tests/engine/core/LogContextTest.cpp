/*
 * Checks that a log entry carries a trace naming the hook or routine running when it was written.
 * Talker logs once from Update and once from a routine started there, and a frame loop drives
 * both. The nested test opens contexts by hand and reads the current trace directly.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "support/EngineFixture.h"

namespace {

class Talker : public engine::Component {
public:
    void Update() override {
        if (!spoke) {
            spoke = true;
            engine::Log::Warning("from update");
            // Talk runs up to its first wait inside this call, so "from routine" is logged on a
            // later frame, outside Update.
            StartRoutine(Talk());
        }
    }
    engine::Routine Talk() {
        co_await engine::NextFrame{};
        engine::Log::Info("from routine");
    }
    bool spoke = false;
};

class LogContextTest : public testing_support::EngineTest {};

TEST_F(LogContextTest, EntriesCarryTheHookOrRoutineThatWroteThem) {
    engine::GameObject::Create("talker").AddComponent<Talker>();
    engine::Log::Info("outside");
    engine::Log::Write(engine::LogType::Error, "given", "my own trace");
    Frames(3);
    ASSERT_EQ(Logs().size(), 4u);
    EXPECT_EQ(Logs()[0].stackTrace, "");
    EXPECT_EQ(Logs()[1].stackTrace, "my own trace");
    EXPECT_EQ(Logs()[2].stackTrace, "Update of Talker on 'talker'");
    // The routine's first step ran inside Update; after its wait it runs on its own.
    EXPECT_EQ(Logs()[3].text, "from routine");
    EXPECT_EQ(Logs()[3].stackTrace, "routine of Talker on 'talker'");
    EXPECT_EQ(engine::LogContext::CurrentTrace(), "");
}

TEST_F(LogContextTest, NestedCallsAreListedInnermostFirst) {
    auto& outer = engine::GameObject::Create("outer").AddComponent<Talker>();
    auto& inner = engine::GameObject::Create("inner").AddComponent<Talker>();
    const engine::LogContext a("Update", outer);
    {
        // The inner scope ends b before a, so the trace falls back to the single outer line.
        const engine::LogContext b("onClick", inner);
        EXPECT_EQ(engine::LogContext::CurrentTrace(),
                  "onClick of Talker on 'inner'\nUpdate of Talker on 'outer'");
    }
    EXPECT_EQ(engine::LogContext::CurrentTrace(), "Update of Talker on 'outer'");
}

}  // namespace
