#pragma once

#include <stdexcept>

namespace game {

// Packaged master data that cannot be loaded. The text names the file and, for a bad cell, the
// row and the cell ("Csv/CharacterSkin.csv: row 4, cell 2: "abc" is not an integer"), so that
// the start-up can show the player why it stopped.
class MasterDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
