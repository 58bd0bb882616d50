/*
 * Converts the preference store's entries to a JSON document and back. Export writes each entry
 * through to_json and adds what Decode makes of the keys the game knows; parsing sends each list
 * item through from_json and the same Decode, then checks the header. The two serializer functions
 * at the end fix the fields of an entry, using the helpers at the top. A failed check leaves
 * ParseSaveFile as an exception, so its caller gets the full list or nothing.
 */
#include "game/savedata/SaveFile.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/text/Base64.h"
#include "engine/text/Utf8.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/ExtendedPrefs.h"
#include "game/savedata/SaveFileReader.h"
#include "game/savedata/StandardSaveData.h"

using nlohmann::json;

namespace game {
namespace {

constexpr std::string_view kFormat = "slingclimb-save";
constexpr int kVersion = 1;

// These names are the "type" texts that from_json compares with, so both places must change
// together. String leaves the switch so that a return follows it.
const char* TypeName(engine::PreferenceType type) {
    switch (type) {
        case engine::PreferenceType::Int:
            return "int";
        case engine::PreferenceType::Float:
            return "float";
        case engine::PreferenceType::String:
            break;
    }
    return "string";
}

// Writes text under `name`, or its Base64 under `name` + "Base64" when it is not UTF-8.
void PutText(json& object, const std::string& name, const std::string& text) {
    // JSON strings are UTF-8 and the library's dump() throws on other bytes by default, so such
    // text has to travel as Base64.
    if (engine::IsValidUtf8(text)) {
        object[name] = text;
    } else {
        object[name + "Base64"] = engine::Base64Encode(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
}

// Reverses PutText, and reports a field of the wrong kind by its name.
std::string GetText(const json& object, const std::string& name) {
    const auto plain = object.find(name);
    const auto encoded = object.find(name + "Base64");
    // The two sides are equal when both fields are there or neither is. With both, nothing would
    // say which one counts.
    if ((plain == object.end()) == (encoded == object.end())) {
        throw SaveFileError("needs exactly one of \"" + name + "\" and \"" + name + "Base64\"");
    }
    if (plain != object.end()) {
        if (!plain->is_string()) {
            throw SaveFileError("\"" + name + "\" is not a string");
        }
        return plain->get<std::string>();
    }
    if (!encoded->is_string()) {
        throw SaveFileError("\"" + name + "Base64\" is not a string");
    }
    try {
        const std::vector<std::uint8_t> bytes = engine::Base64Decode(encoded->get<std::string>());
        return {bytes.begin(), bytes.end()};
    } catch (const engine::FormatError& e) {
        throw SaveFileError("\"" + name + "Base64\": " + e.what());
    }
}

// JSON has no numbers for these values, and the library would write them as null, which ReadFloat
// refuses. They go out as the three strings that ReadFloat knows.
json FloatValue(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value;
}

float ReadFloat(const json& value) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (s == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (s == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    } else if (value.is_number()) {
        const double d = value.get<double>();
        // The range is checked before narrowing, because converting a double outside the float
        // range is undefined. 1e39 is above the largest float, about 3.4e38, and ends at the throw
        // below, as do unknown strings and other kinds of value.
        if (std::fabs(d) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(d);
        }
    }
    throw SaveFileError("\"value\" is not a float");
}

// What the game makes of the value of one of its keys; throws the game's own read error.
std::optional<json> Decode(const engine::PreferenceEntry& e) {
    // from_json fills only the field of the entry's own type. Without this check a key of the
    // wrong type would be judged by the default of a field that was not read.
    auto requireType = [&](engine::PreferenceType type) {
        if (e.type != type) {
            throw SaveFileError(std::string("the game reads this key as ") + TypeName(type) +
                                ", not " + TypeName(e.type));
        }
    };
    if (e.key == StandardSaveData::KeyPoint || e.key == StandardSaveData::KeyStageId ||
        e.key == CharacterSkinSaveData::KeySelectCharacterSkinId) {
        requireType(engine::PreferenceType::Int);
        return json(e.intValue);
    }
    if (e.key == CharacterSkinSaveData::KeyUserCharacterSkinIdList) {
        requireType(engine::PreferenceType::String);
        // A serialised null counts as an empty list, as it does in ExtendedPrefs::GetList.
        const engine::IntList list =
            ExtendedPrefs::Deserialize<engine::IntList>(e.stringValue).value_or(engine::IntList{});
        return json{{"items", std::vector<std::int32_t>(list.begin(), list.end())},
                    {"capacity", list.Capacity()},
                    {"version", list.Version()}};
    }
    if (e.key == StandardSaveData::KeyQuitDateTime) {
        requireType(engine::PreferenceType::String);
        const engine::DateTime d = engine::DateTime::Parse(e.stringValue);
        return json{{"text", d.ToString()}, {"year", d.Year()},  {"month", d.Month()},
                    {"day", d.Day()},       {"hour", d.Hour()},  {"minute", d.Minute()},
                    {"second", d.Second()}, {"ticks", d.Ticks()}};
    }
    if (e.key == StandardSaveData::KeyOfflineElapsedTime) {
        requireType(engine::PreferenceType::String);
        const engine::TimeSpan t = engine::TimeSpan::Parse(e.stringValue);
        return json{{"text", t.ToString()},   {"days", t.Days()},
                    {"hours", t.Hours()},     {"minutes", t.Minutes()},
                    {"seconds", t.Seconds()}, {"milliseconds", t.Milliseconds()},
                    {"ticks", t.Ticks()}};
    }
    // A key not handled above is no error: it is exported without "decoded" and accepted by
    // ParseSaveFile with whichever type it has.
    return std::nullopt;
}

// Counts from 1 for the reader of the message: index 0 with key "a" gives `entry 1 ("a")`. The
// item may have failed because it is no object or has no key, so both are tested before the key is
// added.
std::string EntryLabel(std::size_t index, const json& entry) {
    std::string label = "entry " + std::to_string(index + 1);
    if (entry.is_object()) {
        const auto key = entry.find("key");
        if (key != entry.end() && key->is_string()) {
            label += " (\"" + key->get<std::string>() + "\")";
        }
    }
    return label;
}

}  // namespace

json ExportSaveFile(const std::vector<engine::PreferenceEntry>& entries,
                    const std::vector<engine::DamagedValue>& damagedValues) {
    json list = json::array();
    for (const engine::PreferenceEntry& e : entries) {
        json item = e;
        try {
            if (auto decoded = Decode(e)) {
                item["decoded"] = std::move(*decoded);
            }
        } catch (const std::exception& error) {
            // An entry that the game cannot read is still exported with its raw value, and the
            // reason stands beside it. One bad value therefore does not stop the export.
            item["decodeError"] = error.what();
        }
        list.push_back(std::move(item));
    }
    json document{{"format", kFormat}, {"version", kVersion}, {"entries", std::move(list)}};
    // The field is left out when there are no damaged values. Keys and values go through PutText,
    // since their bytes need not be UTF-8.
    if (!damagedValues.empty()) {
        json damaged = json::array();
        for (const engine::DamagedValue& d : damagedValues) {
            json item = json::object();
            PutText(item, "key", d.key);
            PutText(item, "value", d.value);
            item["time"] = d.time;
            damaged.push_back(std::move(item));
        }
        document["damagedValues"] = std::move(damaged);
    }
    return document;
}

// The callback runs for the items while the reader is still at work, and the header is checked
// after it returns. A file with both a bad entry and a wrong "format" is therefore reported for
// the entry.
std::vector<engine::PreferenceEntry> ParseSaveFile(std::string_view text) {
    std::vector<engine::PreferenceEntry> entries;
    std::set<std::string> keys;
    const SaveFileReader::Header header =
        SaveFileReader::Read(text, [&](const json& item, std::size_t index) {
            try {
                engine::PreferenceEntry e = item.get<engine::PreferenceEntry>();
                // With two entries for one key, nothing would say which value is meant, so the
                // second one is refused.
                if (!keys.insert(e.key).second) {
                    throw SaveFileError("the key is listed twice");
                }
                // Called only for its exceptions; the decoded result is dropped. A value that the
                // game could not read is refused here, before it gets into the list.
                Decode(e);
                entries.push_back(std::move(e));
            } catch (const std::exception& error) {
                // Errors of the JSON library, the parsers and the checks above all become a
                // SaveFileError that tells which entry failed.
                throw SaveFileError(EntryLabel(index, item) + ": " + error.what());
            }
        });
    if (header.format != kFormat) {
        throw SaveFileError("\"format\" is not \"" + std::string(kFormat) + "\"");
    }
    if (header.version != kVersion) {
        throw SaveFileError("unsupported \"version\" (this build reads version " +
                            std::to_string(kVersion) + ")");
    }
    if (!header.hasEntries) {
        throw SaveFileError("\"entries\" is not a list");
    }
    return entries;
}

}  // namespace game

// Used by the conversion of an entry to json in ExportSaveFile. Only the field that matches the
// type is written, and a string may end up under "valueBase64" instead of "value".
void nlohmann::adl_serializer<engine::PreferenceEntry>::to_json(
    json& out, const engine::PreferenceEntry& entry) {
    out = json::object();
    game::PutText(out, "key", entry.key);
    out["type"] = game::TypeName(entry.type);
    switch (entry.type) {
        case engine::PreferenceType::Int:
            out["value"] = entry.intValue;
            break;
        case engine::PreferenceType::Float:
            out["value"] = game::FloatValue(entry.floatValue);
            break;
        case engine::PreferenceType::String:
            game::PutText(out, "value", entry.stringValue);
            break;
    }
}

// Reads only the key, the type and the value. The "decoded" and "decodeError" fields that export
// adds are ignored, so editing them changes nothing.
void nlohmann::adl_serializer<engine::PreferenceEntry>::from_json(const json& in,
                                                                  engine::PreferenceEntry& entry) {
    if (!in.is_object()) {
        throw game::SaveFileError("not a JSON object");
    }
    entry = {};
    entry.key = game::GetText(in, "key");
    const auto type = in.find("type");
    if (type == in.end() || !type->is_string()) {
        throw game::SaveFileError("\"type\" is missing");
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    // Strings come before the lookup of "value", because theirs may stand under "valueBase64" and
    // the lookup would then report it as missing.
    if (typeName == "string") {
        entry.type = engine::PreferenceType::String;
        entry.stringValue = game::GetText(in, "value");
        return;
    }
    const auto value = in.find("value");
    if (value == in.end()) {
        throw game::SaveFileError("\"value\" is missing");
    }
    if (typeName == "int") {
        entry.type = engine::PreferenceType::Int;
        // The library keeps parsed non-negative integers as unsigned and negative ones as signed,
        // so each kind is compared in its own type. Read as signed, 18446744073709551615 would
        // turn into -1 and pass. -2147483648 is accepted, 2147483648 is refused, and so is 1.0,
        // which counts as a floating-point number.
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() &&
             value->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) ||
            (!value->is_number_unsigned() &&
             (value->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
              value->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))) {
            throw game::SaveFileError("\"value\" is not a 32-bit integer");
        }
        entry.intValue = static_cast<std::int32_t>(value->get<std::int64_t>());
    } else if (typeName == "float") {
        entry.type = engine::PreferenceType::Float;
        entry.floatValue = game::ReadFloat(*value);
    } else {
        throw game::SaveFileError("unknown \"type\" \"" + typeName + "\"");
    }
}
