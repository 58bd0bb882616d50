/*
 * Appends each analytics event as one JSON line with a UTC time to a file in the data directory.
 * The file is opened and closed per event, so no handle stays open between calls. A failed write
 * is logged once, and ResetWarning lets the next failure be logged again.
 */
#include "engine/sdk/AnalyticsJournal.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/UserPaths.h"

namespace engine {
namespace {

bool warned = false;

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part within the second: 1700000000123 ms gives 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

void AnalyticsJournal::Append(std::string_view sdk, std::string_view event) {
    const std::string line =
        nlohmann::json{{"time", UtcNow()}, {"sdk", sdk}, {"event", event}}.dump() + "\n";
    const std::filesystem::path file = UserPaths::DataDirectory() / "analytics.jsonl";
    std::FILE* out = std::fopen(file.c_str(), "ab");
    const bool written =
        out != nullptr && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts as well as fwrite's.
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if ((!written || !closed) && !warned) {
        warned = true;
        Log::Warning(file.string() + ": analytics events cannot be written");
    }
}

void AnalyticsJournal::ResetWarning() {
    warned = false;
}

}  // namespace engine
