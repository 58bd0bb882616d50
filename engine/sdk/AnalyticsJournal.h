#pragma once

#include <string_view>

namespace engine {

// The desktop SDKs' record of what they would report: one JSON line per event in
// analytics.jsonl in the data directory ({"time": ISO 8601 UTC, "sdk": ..., "event": ...}).
// A folder that cannot be written costs the lines (one warning names the file), never the game.
class AnalyticsJournal {
public:
    static void Append(std::string_view sdk, std::string_view event);
    // Allows the warning again (tests).
    static void ResetWarning();
};

}  // namespace engine
