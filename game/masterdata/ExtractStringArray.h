#pragma once

#include <string>
#include <vector>

namespace game {

// A read-and-advance cursor over one CSV row: each read of CurrentElement hands out the next cell.
class ExtractStringArray {
public:
    explicit ExtractStringArray(std::vector<std::string> stringArray)
        : _stringArray(std::move(stringArray)) {}

    // The next cell; raises engine::IndexOutOfRangeError past the last one.
    const std::string& CurrentElement();

    // How many cells have been handed out.
    int Index() const { return _index; }
    int Count() const { return static_cast<int>(_stringArray.size()); }

private:
    std::vector<std::string> _stringArray;
    int _index = 0;
};

}  // namespace game
