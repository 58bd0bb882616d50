/*
 * Builds one tree of settings from a JSON file of defaults and an optional override file, and
 * answers typed lookups by dotted key. Load reads both files, ParseSettings merges them and
 * collects the problems, and SetDocument installs the result in the single document that the
 * getters read through Find. The defaults fix the shape: an override can change the value of a key
 * that exists there, but not add a key or change its kind. Bad input never stops the load; it is
 * logged and the default stays. Until a document is set, and after Reset, lookups by name give the
 * caller's fallback.
 */
#include "engine/platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/UserPaths.h"

namespace engine {
namespace {

// Built on first use, so code that runs during static initialisation in another source file can
// already reach it.
SettingsDocument& Document() {
    static SettingsDocument document;
    return document;
}

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered = RegisterProcessStateReset(&Settings::Reset);

nlohmann::json& Values() {
    return Document().values;
}

// Names the kind a default has, for the message in Merge. Whole numbers are tested before numbers
// because is_number is true for both.
std::string TypeName(const nlohmann::json& v) {
    if (v.is_boolean())
        return "true or false";
    if (v.is_number_integer())
        return "a whole number";
    if (v.is_number())
        return "a number";
    if (v.is_string())
        return "a text";
    if (v.is_object())
        return "an object";
    if (v.is_array())
        return "a list";
    return "null";
}

bool SameKind(const nlohmann::json& def, const nlohmann::json& v) {
    if (def.is_number_integer()) {
        return v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                         std::floor(v.get<double>()) == v.get<double>() &&
                                         std::fabs(v.get<double>()) < 9e15);
    }
    // A default with a fraction also takes a whole number: 2 may replace 1.5.
    if (def.is_number()) {
        return v.is_number() && std::isfinite(v.get<double>());
    }
    return def.type() == v.type();
}

// Writes the values of `over` into `target` in place, level by level. A refused entry is skipped
// with a message and the rest still count. Lists are replaced as a whole, not merged element by
// element.
void Merge(nlohmann::json& target, const nlohmann::json& over, const std::string& prefix,
           std::string_view file, std::vector<std::string>& problems,
           std::set<std::string>& overridden) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        // The full path, for messages and `overridden`: under the prefix "window", "width" becomes
        // "window.width".
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        auto found = target.find(it.key());
        if (found == target.end()) {
            problems.push_back(std::string(file) + ": unknown setting '" + key + "' ignored");
            continue;
        }
        // Only when both sides are objects. An object given for a number, or the reverse, falls
        // through to the kind check and is refused.
        if (found->is_object() && it->is_object()) {
            Merge(*found, *it, key, file, problems, overridden);
            continue;
        }
        if (!SameKind(*found, *it)) {
            problems.push_back(std::string(file) + ": setting '" + key + "' must be " +
                               TypeName(*found) + ", the default is used");
            continue;
        }
        // Stored as an integer, since GetInt and GetIntInRange take nothing else.
        if (found->is_number_integer() && !it->is_number_integer()) {
            *found = static_cast<long long>(it->get<double>());  // a whole number written as 540.0
        } else {
            *found = *it;
        }
        // Only replaced values are recorded, not the objects around them, so FileOf has to be
        // asked for the full key.
        overridden.insert(key);
    }
}

// Gives an object whatever the text holds, an empty one on failure, so callers can merge and
// search the result without checking it.
nlohmann::json ParseObject(std::string_view text, std::string_view file,
                           std::vector<std::string>& problems) {
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) {
            problems.push_back(std::string(file) + ": settings must be a JSON object, ignored");
            return nlohmann::json::object();
        }
        return j;
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back(std::string(file) + ": not valid JSON (at byte " +
                           std::to_string(e.byte) + "), ignored");
        return nlohmann::json::object();
    } catch (const nlohmann::json::exception&) {
        // Reached by errors other than syntax, such as a number too large for a double (1e999),
        // which carry no byte position.
        problems.push_back(std::string(file) + ": not valid JSON, ignored");
        return nlohmann::json::object();
    }
}

// Follows a dotted key down the tree: "window.width" looks up "window", then "width" inside it. An
// empty key gives the root. The pointer goes into the current document, so it must not be kept
// across SetDocument or Reset.
const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json* node = &Values();
    while (!key.empty()) {
        const std::size_t dot = key.find('.');
        // Without a dot, `dot` is npos and substr takes all that remains.
        const std::string part(key.substr(0, dot));
        // The key goes on below a plain value, as "window.width.x" would, so there is nothing to
        // find.
        if (!node->is_object()) {
            return nullptr;
        }
        auto it = node->find(part);
        if (it == node->end()) {
            return nullptr;
        }
        node = &*it;
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    }
    return node;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The text of a settings file, or why it is not taken. Only a regular file of at most
// Settings::MaxFileSize is read: a device, a pipe or a folder would block, never end or mean
// nothing. The file is opened without waiting (a pipe would block the open) and checked on the
// open descriptor, so that what is checked is what is read.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path,
                                            std::string& problem) {
    // O_CLOEXEC keeps the descriptor out of programs the process starts.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = "it is a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
    } else if (info.st_size > static_cast<off_t>(Settings::MaxFileSize)) {
        problem = "it is larger than 1 MiB";
    } else {
        // Read one byte more than allowed, to notice a file that grew since the check.
        std::string buffer(Settings::MaxFileSize + 1, '\0');
        std::size_t used = 0;
        // read may return less than asked, so it is repeated until the end of the file (0) or a
        // full buffer.
        while (used < buffer.size()) {
            const ssize_t n = read(fd, buffer.data() + used, buffer.size() - used);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                problem = std::strerror(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            used += static_cast<std::size_t>(n);
        }
        // A full buffer means the file passed the limit after fstat. Otherwise the buffer is cut
        // to what was read, which also covers a file that shrank.
        if (problem.empty() && used > Settings::MaxFileSize) {
            problem = "it is larger than 1 MiB";
        } else if (problem.empty()) {
            buffer.resize(used);
            text = std::move(buffer);
        }
    }
    // Every branch after a successful open ends here, so the descriptor is closed on failure too.
    close(fd);
    return text;
}

}  // namespace

SettingsDocument ParseSettings(std::string_view defaultsJson, std::string_view defaultsName,
                               std::string_view overrideJson, std::string_view overrideName) {
    SettingsDocument doc;
    doc.defaultsName = defaultsName;
    doc.overrideName = overrideName;
    doc.values = ParseObject(defaultsJson, defaultsName, doc.problems);
    // An empty text with an empty name means that there is no override. An empty text with a name
    // is an empty file, and is reported as invalid JSON.
    if (!overrideJson.empty() || !overrideName.empty()) {
        const nlohmann::json over = ParseObject(overrideJson, overrideName, doc.problems);
        Merge(doc.values, over, "", overrideName, doc.problems, doc.overridden);
    }
    return doc;
}

void Settings::Load(const std::filesystem::path& defaultsFile,
                    const std::optional<std::filesystem::path>& overrideFile) {
    const auto defaults = ReadFile(defaultsFile);
    if (!defaults) {
        Log::Error("cannot read the default settings " + defaultsFile.string());
    }
    std::filesystem::path overridePath = overrideFile.value_or(UserSettingsFile());
    std::optional<std::string> over;
    std::error_code ec;
    // The user's own file is optional; one that was asked for, or that is there, must read.
    if (overrideFile ||
        std::filesystem::exists(std::filesystem::symlink_status(overridePath, ec))) {
        // symlink_status does not follow links, so a link whose target is gone counts as there and
        // gets the warning instead of passing unnoticed.
        std::string problem;
        over = ReadSettingsFile(overridePath, problem);
        if (!over) {
            Log::Warning("cannot read the settings file " + overridePath.string() + " (" + problem +
                         "): the defaults are used");
        }
    }
    // An unread override passes an empty name and text, which skips the merge. Unreadable defaults
    // become "{}", which avoids a second message about bad JSON, but then every key in the
    // override is reported as unknown.
    SettingsDocument doc =
        ParseSettings(defaults.value_or("{}"), defaultsFile.string(), over.value_or(""),
                      over ? overridePath.string() : std::string());
    for (const std::string& problem : doc.problems) {
        Log::Warning(problem);
    }
    SetDocument(std::move(doc));
}

// Replaces values, file names and problems together, so FileOf always matches the values being
// read.
void Settings::SetDocument(SettingsDocument document) {
    Document() = std::move(document);
}
// Leaves an empty document, not the defaults file's values; those return with the next Load.
void Settings::Reset() {
    Document() = SettingsDocument{};
}

std::filesystem::path Settings::UserSettingsFile() {
    return UserPaths::ConfigDirectory() / "settings.json";
}

// The file to name in a message about `key`. A key found in neither file gives the defaults file.
std::string Settings::FileOf(std::string_view key) {
    const SettingsDocument& doc = Document();
    return doc.overridden.contains(std::string(key)) ? doc.overrideName : doc.defaultsName;
}

bool Settings::Has(std::string_view key) {
    return Find(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

// A number with a fraction part in its type gives the fallback, even 2.0; Merge has already turned
// such overrides of whole-number defaults into integers.
long long Settings::GetInt(std::string_view key, long long fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_number_integer() ? v->get<long long>() : fallback;
}

// Takes whole numbers too, so a setting written as 2 reads as 2.0.
double Settings::GetNumber(std::string_view key, double fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_number() ? v->get<double>() : fallback;
}

namespace {

// Streams the bounds instead of using std::to_string, which would print 0.5 as 0.500000.
template <class T>
void ComplainOutOfRange(std::string_view key, T min, T max) {
    const std::string file = Settings::FileOf(key);
    std::ostringstream range;
    range << min << " and " << max;
    Log::Warning(file + ": setting '" + std::string(key) + "' must be between " + range.str() +
                 ", the default is used");
}

}  // namespace

// A missing key or another kind gives the fallback silently; only a whole number outside the range
// is logged, at each call. Both bounds are allowed values.
long long Settings::GetIntInRange(std::string_view key, long long fallback, long long min,
                                  long long max) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr || !v->is_number_integer()) {
        return fallback;
    }
    // Whole numbers are kept unsigned when not negative; beyond the signed range they are out.
    bool fits = true;
    long long value = 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<unsigned long long>();
        // 9223372036854775808, one above the signed maximum, would turn negative in the cast and
        // might then pass a range that allows negative values.
        fits = u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        value = fits ? static_cast<long long>(u) : 0;
    } else {
        value = v->get<long long>();
    }
    if (fits && value >= min && value <= max) {
        return value;
    }
    ComplainOutOfRange(key, min, max);
    return fallback;
}

// Out of range means the fallback, not the nearest bound: 1.5 in a range of 0 to 1 with fallback
// 0.8 gives 0.8.
double Settings::GetNumberInRange(std::string_view key, double fallback, double min, double max) {
    const nlohmann::json* v = Find(key);
    if (v == nullptr || !v->is_number()) {
        return fallback;
    }
    const double value = v->get<double>();
    if (value >= min && value <= max) {
        return value;
    }
    ComplainOutOfRange(key, min, max);
    return fallback;
}

// Only true and false count; 1 or "true" in the file gives the fallback.
bool Settings::GetBool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
