#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The maker's web pages (privacy policy, terms of service): a path on the web host that the
// setting "web.makerHost" names. Only an http or https host is used.
class MakerWebPage {
public:
    static constexpr std::string_view HostSettingKey = "web.makerHost";
    static constexpr std::string_view PrivacyPolicyPath = "/hc/privacy/";
    static constexpr std::string_view TermsOfServicePath = "/hc/toc/";

    // The page's address on `host`, or nothing (logged, naming the setting and the value) when the
    // host is not an http or https address.
    static std::optional<std::string> Url(std::string_view host, std::string_view path);
    // Opens the page on the configured host through the operating system; false when refused.
    static bool Open(std::string_view path);
};

}  // namespace game
