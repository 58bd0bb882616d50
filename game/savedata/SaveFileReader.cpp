/*
 * Turns the text of a save file into a header and a run of entries through the SAX interface of
 * nlohmann::json. Read passes the text to a Handler, whose value callbacks all lead to Scalar,
 * Start and End; these tell from the nesting depth and the last key seen what an event means. One
 * entry is filled at a time and handed on at its closing brace, so the caller gets entries before
 * the rest of the file has been checked. Every problem leaves as an exception thrown through the
 * parser, and no callback returns false.
 */
#include "game/savedata/SaveFileReader.h"

#include <cmath>
#include <string>

#include "game/savedata/SaveFile.h"

using nlohmann::json;

namespace game {
namespace {

// The SAX events of the document. Depth 1 is inside the root object, 2 inside "entries" (or a
// container being skipped), 3 inside one entry.
class Handler {
public:
    Handler(SaveFileReader::Header& header, const SaveFileReader::EntryHandler& onEntry)
        : _header(header), _onEntry(onEntry) {}

    bool null() { return Scalar(nullptr); }
    bool boolean(bool value) { return Scalar(value); }
    bool number_integer(json::number_integer_t value) { return Scalar(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Scalar(value); }
    bool number_float(json::number_float_t value, const std::string& text) {
        // A literal such as 1e999 does not fit a double; this keeps an infinity from entering an
        // entry as a number.
        if (!std::isfinite(value)) {
            throw SaveFileError("not valid JSON: the number " + text + " is out of range");
        }
        return Scalar(value);
    }
    bool string(std::string& value) { return Scalar(std::move(value)); }
    bool binary(json::binary_t& /*value*/) { return Scalar(nullptr); }

    bool start_object(std::size_t /*elements*/) { return Start(true); }
    bool start_array(std::size_t /*elements*/) { return Start(false); }
    bool end_object() { return End(); }
    bool end_array() { return End(); }

    bool key(std::string& name) {
        // Keys inside a skipped container must not touch _rootKey or _member, which still name the
        // place where the skip began.
        if (_skipFrom != 0) {
            return true;
        }
        if (_depth == 1) {
            _rootKey = std::move(name);
        } else if (_depth == 3) {
            // Counts every key, repeated ones and "decoded" included, so the seventeenth is
            // refused even when the entry object itself stays small.
            if (++_members > SaveFileReader::MaxMembersPerEntry) {
                throw EntryError("has more than " +
                                 std::to_string(SaveFileReader::MaxMembersPerEntry) + " members");
            }
            _member = std::move(name);
        }
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const json::exception& error) {
        throw SaveFileError(std::string("not valid JSON: ") + error.what());
    }

private:
    // _count goes up as an entry begins, so the first entry is "entry 1" here but index 0 for the
    // callback. The key is quoted only once it has been read as a string, so its place among the
    // members decides whether the message has it.
    SaveFileError EntryError(const std::string& problem) const {
        std::string label = "entry " + std::to_string(_count);
        const auto key = _entry.find("key");
        if (_depth >= 3 && key != _entry.end() && key->is_string()) {
            label += " (\"" + key->get<std::string>() + "\")";
        }
        return SaveFileError(label + ": " + problem);
    }

    bool Scalar(json value) {
        if (_skipFrom != 0) {
            return true;
        }
        switch (_depth) {
            case 0:
                throw SaveFileError("the file is not a JSON object");
            case 1:
                if (_rootKey == "format") {
                    _header.format = std::move(value);
                } else if (_rootKey == "version") {
                    _header.version = std::move(value);
                } else if (_rootKey == "entries") {
                    throw SaveFileError("\"entries\" is not a list");
                }
                break;
            case 2:
                ++_count;
                throw EntryError("not a JSON object");
            default:
                if (_member != "decoded") {
                    // A repeated member replaces the earlier value, so the last one wins.
                    _entry[_member] = std::move(value);
                }
                break;
        }
        return true;
    }

    bool Start(bool object) {
        // Counted before the skip test, so skipped containers obey the limit too, and each End has
        // a level to take back.
        if (++_depth > SaveFileReader::MaxDepth) {
            throw SaveFileError("the document is nested deeper than " +
                                std::to_string(SaveFileReader::MaxDepth) + " levels");
        }
        if (_skipFrom != 0) {
            return true;
        }
        switch (_depth) {
            case 1:
                if (!object) {
                    throw SaveFileError("the file is not a JSON object");
                }
                break;
            case 2:
                if (_rootKey != "entries") {
                    // A container under "format" or "version" is skipped as well and leaves that
                    // header field as it was, null if nothing was set.
                    _skipFrom = _depth;  // a member this build does not read
                } else if (object) {
                    throw SaveFileError("\"entries\" is not a list");
                } else if (_header.hasEntries) {
                    throw SaveFileError("\"entries\" is listed twice");
                } else {
                    _header.hasEntries = true;
                }
                break;
            case 3:
                if (++_count > SaveFileReader::MaxEntries) {
                    throw SaveFileError("more than " + std::to_string(SaveFileReader::MaxEntries) +
                                        " entries");
                }
                if (!object) {
                    throw EntryError("not a JSON object");
                }
                _entry = json::object();
                _members = 0;
                break;
            default:
                // A member of an entry that is itself a container: no member the game reads is,
                // so its content is skipped; an empty one of its kind stands for it, for the
                // entry's check to name.
                if (_member != "decoded") {
                    _entry[_member] = object ? json::object() : json::array();
                }
                _skipFrom = _depth;
                break;
        }
        return true;
    }

    bool End() {
        if (_skipFrom != 0) {
            // Compared before _depth goes down. With a skip begun at depth 4, closing an inner
            // container at depth 5 changes nothing, and the close at depth 4 ends the skip without
            // reporting an entry.
            if (_depth == _skipFrom) {
                _skipFrom = 0;
            }
        } else if (_depth == 3) {
            _onEntry(_entry, _count - 1);
            // Back to null, so a later element that is not an object cannot be reported under this
            // entry's key.
            _entry = json();
        }
        --_depth;
        return true;
    }

    SaveFileReader::Header& _header;
    const SaveFileReader::EntryHandler& _onEntry;
    int _depth = 0;
    int _skipFrom = 0;  // the depth of the container being skipped, 0 when none
    std::string _rootKey;
    std::string _member;
    json _entry;
    std::size_t _count = 0;  // entries begun
    std::size_t _members = 0;
};

}  // namespace

SaveFileReader::Header SaveFileReader::Read(std::string_view text, const EntryHandler& onEntry) {
    // The JSON reader takes a NUL byte for the end of the text; no JSON document holds one.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        throw SaveFileError("not valid JSON: a NUL byte at offset " + std::to_string(nul));
    }
    Header header;
    Handler handler(header, onEntry);
    // The last argument asks for strict parsing: after the root value only whitespace may follow.
    // The result is not needed, since failures throw.
    json::sax_parse(text.begin(), text.end(), &handler, json::input_format_t::json, true);
    // Missing parts are not refused here: the caller has to look at hasEntries and at null header
    // fields.
    return header;
}

}  // namespace game
