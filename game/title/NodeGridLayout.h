#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

// Lays its active child rectangles out in rows of `_columns` cells, left to right and top down,
// centred across its width, and makes its own height the rows' height (for a scrolled content).
class NodeGridLayout : public engine::Component {
public:
    void LateUpdate() override;
    void SetLayout();

    int _columns = 4;
    engine::Vector2 _cellSize{120.0f, 120.0f};
    engine::Vector2 _spacing{8.0f, 8.0f};
    float _paddingTop = 8.0f;

private:
    std::size_t _laidOut = 0;
};

}  // namespace game
