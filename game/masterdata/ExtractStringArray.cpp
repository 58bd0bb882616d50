/*
 * Hands out a row's cells in order; a read past the end throws before the index moves, so Index()
 * still counts just the cells delivered.
 */
#include "game/masterdata/ExtractStringArray.h"

#include "engine/text/Errors.h"

namespace game {

const std::string& ExtractStringArray::CurrentElement() {
    if (_index >= Count()) {
        throw engine::IndexOutOfRangeError("the row has only " + std::to_string(Count()) +
                                           (Count() == 1 ? " cell" : " cells"));
    }
    return _stringArray[static_cast<std::size_t>(_index++)];
}

}  // namespace game
