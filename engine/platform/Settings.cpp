#include "engine/platform/Settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/UserPaths.h"

namespace engine {
namespace {

SettingsDocument& Document() {
    static SettingsDocument document;
    return document;
}

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered = RegisterProcessStateReset(&Settings::Reset);

nlohmann::json& Values() {
    return Document().values;
}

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
    if (def.is_number()) {
        return v.is_number() && std::isfinite(v.get<double>());
    }
    return def.type() == v.type();
}

void Merge(nlohmann::json& target, const nlohmann::json& over, const std::string& prefix,
           std::string_view file, std::vector<std::string>& problems,
           std::set<std::string>& overridden) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        auto found = target.find(it.key());
        if (found == target.end()) {
            problems.push_back(std::string(file) + ": unknown setting '" + key + "' ignored");
            continue;
        }
        if (found->is_object() && it->is_object()) {
            Merge(*found, *it, key, file, problems, overridden);
            continue;
        }
        if (!SameKind(*found, *it)) {
            problems.push_back(std::string(file) + ": setting '" + key + "' must be " +
                               TypeName(*found) + ", the default is used");
            continue;
        }
        if (found->is_number_integer() && !it->is_number_integer()) {
            *found = static_cast<long long>(it->get<double>());  // a whole number written as 540.0
        } else {
            *found = *it;
        }
        overridden.insert(key);
    }
}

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
        problems.push_back(std::string(file) + ": not valid JSON, ignored");
        return nlohmann::json::object();
    }
}

const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json* node = &Values();
    while (!key.empty()) {
        const std::size_t dot = key.find('.');
        const std::string part(key.substr(0, dot));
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

}  // namespace

SettingsDocument ParseSettings(std::string_view defaultsJson, std::string_view defaultsName,
                               std::string_view overrideJson, std::string_view overrideName) {
    SettingsDocument doc;
    doc.defaultsName = defaultsName;
    doc.overrideName = overrideName;
    doc.values = ParseObject(defaultsJson, defaultsName, doc.problems);
    if (!overrideJson.empty()) {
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
    std::filesystem::path overridePath;
    std::optional<std::string> over;
    if (overrideFile) {
        overridePath = *overrideFile;
        over = ReadFile(overridePath);
        if (!over) {
            Log::Warning("cannot read the settings file " + overridePath.string() +
                         ": the defaults are used");
        }
    } else {
        overridePath = UserSettingsFile();
        std::error_code ec;
        if (std::filesystem::is_regular_file(overridePath, ec)) {
            over = ReadFile(overridePath);
        }
    }
    SettingsDocument doc = ParseSettings(defaults.value_or("{}"), defaultsFile.string(),
                                         over.value_or(""), overridePath.string());
    for (const std::string& problem : doc.problems) {
        Log::Warning(problem);
    }
    SetDocument(std::move(doc));
}

void Settings::SetDocument(SettingsDocument document) {
    Document() = std::move(document);
}
void Settings::Reset() {
    Document() = SettingsDocument{};
}

std::filesystem::path Settings::UserSettingsFile() {
    return UserPaths::ConfigDirectory() / "settings.json";
}

bool Settings::Has(std::string_view key) {
    return Find(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

long long Settings::GetInt(std::string_view key, long long fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_number_integer() ? v->get<long long>() : fallback;
}

double Settings::GetNumber(std::string_view key, double fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_number() ? v->get<double>() : fallback;
}

namespace {

template <class T>
void ComplainOutOfRange(std::string_view key, T min, T max) {
    const SettingsDocument& doc = Document();
    const std::string& file =
        doc.overridden.contains(std::string(key)) ? doc.overrideName : doc.defaultsName;
    std::ostringstream range;
    range << min << " and " << max;
    Log::Warning(file + ": setting '" + std::string(key) + "' must be between " + range.str() +
                 ", the default is used");
}

}  // namespace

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

bool Settings::GetBool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(key);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
