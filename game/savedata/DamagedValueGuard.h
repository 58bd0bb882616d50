#pragma once

#include <string_view>

#include "engine/text/Errors.h"

namespace game {

// Logs a warning naming `key` and the problem, and moves the key's stored text into the store's
// damaged values, so that the key reads as missing from now on and nothing is thrown away.
void KeepDamagedValueAside(std::string_view key, std::string_view problem);

// What `read()` (a typed getter of ExtendedPrefs for `key`) returns; `missing`, the record's value
// for a missing key, when the stored text does not decode (the text is then kept aside as above).
// One damaged value thus costs the player that value only, not the start of the game.
template <class T, class Read>
T ReadOrKeepAside(std::string_view key, T missing, Read read) {
    try {
        return read();
    } catch (const engine::FormatError& e) {
        KeepDamagedValueAside(key, e.what());
    } catch (const engine::OverflowError& e) {
        KeepDamagedValueAside(key, e.what());
    } catch (const engine::SerializationError& e) {
        KeepDamagedValueAside(key, e.what());
    } catch (const engine::InvalidCastError& e) {
        KeepDamagedValueAside(key, e.what());
    }
    return missing;
}

}  // namespace game
