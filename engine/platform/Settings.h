#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The parsed configuration: the defaults with the override file's values laid over them. Only
// keys that the defaults have are taken, with the defaults' type (whole numbers stay whole);
// anything else is reported in `problems` (naming the file and the key) and the default kept.
struct SettingsDocument {
    nlohmann::json values = nlohmann::json::object();
    std::vector<std::string> problems;
    // Where the values came from, so that a later complaint about one can name its file.
    std::string defaultsName;
    std::string overrideName;
    std::set<std::string> overridden;  // dotted keys taken from the override file
};
// An override with a name is parsed even when its text is empty (an empty file is not JSON); an
// empty text without a name means there is no override.
SettingsDocument ParseSettings(std::string_view defaultsJson, std::string_view defaultsName,
                               std::string_view overrideJson, std::string_view overrideName);

// The game's configuration values (one JSON file): defaults in assets/settings.json, overridden
// by the file given with --settings or, without it, $XDG_CONFIG_HOME/slingclimb/settings.json when
// that exists. Keys are dotted paths into nested objects ("ads.appKey"). A bad override file or
// value is reported to the log as a warning that names the file and the key; the default is used.
// Only a regular file of at most MaxFileSize is read as an override.
class Settings {
public:
    // Larger override files are not read (a settings file is a few hundred bytes).
    static constexpr std::size_t MaxFileSize = 1024 * 1024;

    // Loads the defaults file and the override file (nullopt: the user's config file, if any).
    static void Load(const std::filesystem::path& defaultsFile,
                     const std::optional<std::filesystem::path>& overrideFile);
    // Replaces the values (tests).
    static void SetDocument(SettingsDocument document);
    static void Reset();

    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static long long GetInt(std::string_view key, long long fallback = 0);
    static double GetNumber(std::string_view key, double fallback = 0.0);
    static bool GetBool(std::string_view key, bool fallback = false);
    // A value that must lie in [min, max]. Outside it a warning names the file the value came
    // from and the key, and `fallback` is used; a missing value gives `fallback` quietly.
    static long long GetIntInRange(std::string_view key, long long fallback, long long min,
                                   long long max);
    static double GetNumberInRange(std::string_view key, double fallback, double min, double max);
    static bool Has(std::string_view key);
    // The file a value came from (the override file or the defaults), for messages.
    static std::string FileOf(std::string_view key);

    // Where the override file is looked for when --settings is not given.
    static std::filesystem::path UserSettingsFile();
};

}  // namespace engine
