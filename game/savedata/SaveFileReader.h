#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace game {

// Reads a save file as a stream and holds no more of it than the entry being read, so that what
// a file costs to refuse is bounded by its size: nesting deeper than MaxDepth, more entries than
// MaxEntries or members than MaxMembersPerEntry, a NUL byte and anything after the document are
// refused as they come. Each entry of "entries" is handed to `onEntry` as a small JSON object
// (its "decoded" part, which only export writes, left out), with its position; `onEntry` checks it
// and raises SaveFileError. Raises SaveFileError (from SaveFile.h) naming the first problem.
class SaveFileReader {
public:
    static constexpr int MaxDepth = 16;
    static constexpr std::size_t MaxEntries = 100'000;
    static constexpr std::size_t MaxMembersPerEntry = 16;

    using EntryHandler = std::function<void(const nlohmann::json& entry, std::size_t index)>;

    // What the document says besides its entries.
    struct Header {
        nlohmann::json format;   // null when missing
        nlohmann::json version;  // null when missing
        bool hasEntries = false;
    };

    static Header Read(std::string_view text, const EntryHandler& onEntry);
};

}  // namespace game
