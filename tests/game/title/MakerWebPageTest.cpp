#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "game/title/MakerWebPage.h"

namespace game {
namespace {

// The maker's host comes from a setting: only an http or https host with nothing after it makes
// a page address; anything else opens nothing and says why.
TEST(MakerWebPageTest, OnlyAnHttpOrHttpsHostMakesAnAddress) {
    struct Case {
        std::string host;
        std::string expected;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"https://www.example.com", "https://www.example.com/hc/privacy/"},
        {"http://example.com/", "http://example.com/hc/privacy/"},
        {"HTTPS://Example.com", "HTTPS://Example.com/hc/privacy/"},
        {"", ""},
        {"www.example.com", ""},
        {"ftp://example.com", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https://", ""},
        {"https://example.com/evil?x=", ""},
        {"https://exa mple.com", ""},
    };
    std::vector<std::string> errors;
    engine::ScopedLogListener listener(
        [&](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.emplace_back(text);
            }
        });
    for (const Case& c : cases) {
        errors.clear();
        const auto url = MakerWebPage::Url(c.host, MakerWebPage::PrivacyPolicyPath);
        EXPECT_EQ(url.value_or(""), c.expected) << c.host;
        if (c.expected.empty()) {
            ASSERT_EQ(errors.size(), 1u) << c.host;
            EXPECT_NE(errors[0].find("web.makerHost"), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.host;
        }
    }
}

}  // namespace
}  // namespace game
