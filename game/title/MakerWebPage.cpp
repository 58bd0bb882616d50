/*
 * Joins a fixed page path to the host from the settings and opens the result in the system's
 * browser. Url does the checking and can be called with any host; Open feeds it the configured one
 * and passes on only an address that Url returned.
 */
#include "game/title/MakerWebPage.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"

namespace game {

std::optional<std::string> MakerWebPage::Url(std::string_view host, std::string_view path) {
    std::string base(host);
    // The paths begin with a slash, so trailing ones are dropped from the host to avoid a double
    // slash at the join.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const std::string lower = engine::ToLowerAscii(base);
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    // The host must be the address's authority only: a path, query or fragment of its own would
    // change which page the fixed path reaches.
    const std::size_t authority = lower.find("://") + 3;
    if (!web || base.size() <= authority ||
        base.find_first_of("/?#", authority) != std::string::npos) {
        engine::Log::Error(std::string(HostSettingKey) + " '" + std::string(host) +
                           "' is not an http or https host: the page is not opened");
        return std::nullopt;
    }
    std::string url = base + std::string(path);
    if (!engine::UrlOpener::IsAllowed(url)) {
        engine::Log::Error(std::string(HostSettingKey) + " '" + std::string(host) +
                           "' does not make a valid address: the page is not opened");
        return std::nullopt;
    }
    return url;
}

bool MakerWebPage::Open(std::string_view path) {
    const std::optional<std::string> url = Url(engine::Settings::GetString(HostSettingKey), path);
    return url && engine::UrlOpener::OpenURL(*url);
}

}  // namespace game
