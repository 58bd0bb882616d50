#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opens web pages in the user's browser through SDL (which starts the desktop's opener directly,
// never through a shell). Only http and https URLs with a host and without spaces or control
// characters are opened; anything else is refused with a logged error. Headless runs log the URL
// instead of opening it.
class UrlOpener {
public:
    static bool OpenURL(std::string_view url);
    // True for the URLs OpenURL accepts.
    static bool IsAllowed(std::string_view url);
    // Replaces the opener (tests); an empty function restores SDL's.
    static void SetHandler(std::function<bool(const std::string&)> handler);
};

}  // namespace engine
