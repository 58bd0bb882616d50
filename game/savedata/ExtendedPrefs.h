#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"
#include "engine/text/Base64.h"
#include "engine/text/DateTime.h"
#include "engine/text/Dictionary.h"
#include "engine/text/List.h"
#include "engine/text/Nrbf.h"
#include "engine/text/TimeSpan.h"

namespace game {

// Stores further value types in the preference store, each as the store's string entry in a fixed
// text form: 64-bit integers as decimal text, date-times as the invariant text
// (MM/dd/yyyy HH:mm:ss), durations in the constant form ([-][d.]hh:mm:ss[.fffffff]), lists and
// dictionaries as their binary serialisation in Base64. Lists and dictionaries hold booleans, 32-
// and 64-bit integers, floats, doubles or strings (std::optional<std::string> where a string may
// be null); dictionary keys are any of these but a nullable string. The getters raise the parsers'
// errors (engine::FormatError, OverflowError, SerializationError, InvalidCastError) for stored text
// in another form and leave the entry as it is. Nothing here flushes the store.
class ExtendedPrefs {
public:
    static void SetLong(std::string_view key, std::int64_t value);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);

    static void SetDateTime(std::string_view key, engine::DateTime dateTime);
    // The zero date-time when the key is missing.
    static engine::DateTime GetDateTime(std::string_view key);

    static void SetTimeSpan(std::string_view key, engine::TimeSpan timeSpan);
    // The zero duration when the key is missing.
    static engine::TimeSpan GetTimeSpan(std::string_view key);

    template <engine::nrbf::Element T>
    static void SetList(std::string_view key, const engine::List<T>& value) {
        engine::PreferenceStore::SetString(key, Serialize(value));
    }
    // A new list on every call; a new empty list when the key is missing or holds a null.
    template <engine::nrbf::Element T>
    static engine::List<T> GetList(std::string_view key) {
        if (!engine::PreferenceStore::HasKey(key)) {
            return {};
        }
        return Deserialize<engine::List<T>>(engine::PreferenceStore::GetString(key))
            .value_or(engine::List<T>{});
    }

    template <engine::nrbf::Key K, engine::nrbf::Element V>
    static void SetDictionary(std::string_view key, const engine::Dictionary<K, V>& value) {
        engine::PreferenceStore::SetString(key, Serialize(value));
    }
    // A new dictionary on every call; a new empty one when the key is missing or holds a null.
    template <engine::nrbf::Key K, engine::nrbf::Element V>
    static engine::Dictionary<K, V> GetDictionary(std::string_view key) {
        if (!engine::PreferenceStore::HasKey(key)) {
            return {};
        }
        return Deserialize<engine::Dictionary<K, V>>(engine::PreferenceStore::GetString(key))
            .value_or(engine::Dictionary<K, V>{});
    }

    // The Base64 text of the object's serialisation (the whole grown buffer).
    template <class T>
    static std::string Serialize(const T& value) {
        return engine::Base64Encode(engine::NrbfSerialize(value));
    }
    // The object read back from such a text; std::nullopt for a serialised null.
    template <class T>
    static std::optional<T> Deserialize(std::string_view text) {
        return engine::NrbfDeserialize<T>(engine::Base64Decode(text));
    }
};

}  // namespace game
