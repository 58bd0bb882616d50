/*
 * Covers three services that stand between the game and the system: opening web addresses, asking
 * whether the network is reachable, and pausing when the window loses focus. Each keeps
 * process-wide settings, so the tests put back the handler, the offline flag and the background
 * flag they change.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/FocusPause.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/UrlOpener.h"
#include "support/EngineFixture.h"

namespace {

using engine::UrlOpener;

TEST(UrlOpenerTest, OnlyWellFormedWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Besides the scheme, the host matters: it may not be missing, start with a dash or contain a
    // space. A line break or a quote is refused even in the path, while the scheme may be in
    // capitals.
    const Case cases[] = {
        {"https://www.example.com/hc/privacy/", true},
        {"HTTP://example.com", true},
        {"http://example.com/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://-oProxyCommand=x", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--option", false},
        {"https://example.com/\"quoted\"", false},
        {"example.com", false},
        {"", false},
    };
    std::vector<std::string> opened;
    // Stands in for the real opener, so no browser starts and each address that gets through is
    // recorded.
    UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    int expectedOpened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
        EXPECT_EQ(UrlOpener::OpenURL(c.url), c.allowed);
        expectedOpened += c.allowed ? 1 : 0;
    }
    // The handler must have run for the allowed addresses alone, so a refused one fails here even
    // if OpenURL returned false for it.
    EXPECT_EQ(static_cast<int>(opened.size()), expectedOpened);
    // The handler refers to the local vector, so it has to be dropped before the vector goes out
    // of scope.
    UrlOpener::SetHandler({});
}

TEST(NetworkTest, OfflineForcesNotReachable) {
    engine::Network::SetForcedOffline(true);
    EXPECT_EQ(engine::Network::GetReachability(), engine::NetworkReachability::NotReachable);
    engine::Network::SetForcedOffline(false);
    // The real check answers one of the three (the machine may or may not be online).
    const auto r = engine::Network::GetReachability();
    EXPECT_TRUE(r == engine::NetworkReachability::NotReachable ||
                r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
                r == engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

class PauseRecorder : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

class FocusPauseTest : public testing_support::EngineTest {
protected:
    // The test ends with the flag set to true, and it would otherwise carry over into later tests.
    ~FocusPauseTest() override { engine::Application::SetRunInBackground(false); }
};

TEST_F(FocusPauseTest, FocusLossPausesUnlessRunningInTheBackground) {
    auto& recorder = engine::GameObject::Create("o").AddComponent<PauseRecorder>();
    engine::FocusPause pause;
    engine::Application::SetRunInBackground(false);
    // Gaining focus while not paused must not send a resume call.
    pause.OnFocusChanged(true);
    EXPECT_TRUE(recorder.calls.empty());
    pause.OnFocusChanged(false);
    EXPECT_TRUE(pause.IsPaused());
    pause.OnFocusChanged(false);  // still unfocused: no second pause
    pause.OnFocusChanged(true);
    EXPECT_FALSE(pause.IsPaused());
    // Two losses and two gains of focus reach the component as one pause and one resume.
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));

    engine::Application::SetRunInBackground(true);
    pause.OnFocusChanged(false);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(recorder.calls.size(), 2u);
}

}  // namespace
