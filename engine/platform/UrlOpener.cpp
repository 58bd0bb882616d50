/*
 * Checks a web address and hands it to whichever opener applies. The order in OpenURL matters: the
 * check comes first, so a replacement handler and a headless run also see only accepted addresses.
 * An installed handler then decides the result alone, a headless run logs and reports success, and
 * SDL comes last.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"

namespace engine {
namespace {

std::function<bool(const std::string&)>& Handler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    const std::string lower = ToLowerAscii(url);
    std::size_t rest = 0;
    if (lower.starts_with("https://")) {
        rest = 8;
    } else if (lower.starts_with("http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (const char c : url) {
        // Unsigned, so that bytes from 0x80 up do not count as negative and fall under the 0x20
        // limit.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '`') {
            return false;
        }
    }
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#' &&
           url[rest] != '-';
}

void UrlOpener::SetHandler(std::function<bool(const std::string&)> handler) {
    Handler() = std::move(handler);
}

bool UrlOpener::OpenURL(std::string_view url) {
    const std::string text(url);
    if (!IsAllowed(url)) {
        Log::Error("refusing to open '" + text + "': only http and https addresses are opened");
        return false;
    }
    if (Handler()) {
        return Handler()(text);
    }
    if (Application::IsHeadless()) {
        Log::Info("headless: not opening " + text);
        return true;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Error("cannot open " + text + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
