#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// Turns records into compact JSON texts and back. A record type provides to_json / from_json
// (nlohmann-json) for its serialisable fields. A text that is not valid JSON for the record
// raises the JSON reader's error (nlohmann::json::exception).
class ExtendedJsonUtility {
public:
    template <class T, class Range>
    static std::vector<std::string> ToJsonEnumerable(const Range& enumerable) {
        std::vector<std::string> jsons;
        jsons.reserve(std::size(enumerable));
        for (const T& element : enumerable) {
            jsons.push_back(nlohmann::json(element).dump());
        }
        return jsons;
    }

    template <class T, class Range>
    static std::vector<T> FromJsonEnumrable(const Range& jsons) {
        std::vector<T> result;
        result.reserve(std::size(jsons));
        for (const std::string& json : jsons) {
            result.push_back(nlohmann::json::parse(json).template get<T>());
        }
        return result;
    }
};

}  // namespace game
