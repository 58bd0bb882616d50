/*
 * Places the active children in a grid and sizes the parent to fit. LateUpdate watches only the
 * number of children, so showing or hiding one, or changing the cell settings, takes effect only
 * when the count next changes or SetLayout is called directly.
 */
#include "game/title/NodeGridLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/SceneObjectExtensions.h"

namespace game {

void NodeGridLayout::LateUpdate() {
    // Entries are only ever added (the list is built once): lay out when the count changes.
    engine::RectTransform* root = GetRectTransform(*this);
    if (root != nullptr && root->GetChildCount() != _laidOut) {
        _laidOut = root->GetChildCount();
        SetLayout();
    }
}

void NodeGridLayout::SetLayout() {
    engine::RectTransform* root = GetRectTransform(*this);
    if (root == nullptr || _columns < 1) {
        return;
    }
    const float rowWidth =
        static_cast<float>(_columns) * _cellSize.x + static_cast<float>(_columns - 1) * _spacing.x;
    int index = 0;
    for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
        auto* child = dynamic_cast<engine::RectTransform*>(&root->GetChild(i));
        if (child == nullptr || !child->GetGameObject().GetActiveSelf()) {
            continue;
        }
        // The index counts placed children, not all children, so a hidden one leaves no gap in the
        // grid.
        const int column = index % _columns;
        const int row = index / _columns;
        child->SetAnchorMin({0.5f, 1.0f});
        child->SetAnchorMax({0.5f, 1.0f});
        child->SetPivot({0.5f, 0.5f});
        // Positions run from the parent's top centre to the cell's centre, with y negative
        // downwards. With the default sizes a row is 504 wide, so column 0 sits at x -192, column
        // 3 at 192, and the first row at y -68.
        child->SetAnchoredPosition({-rowWidth * 0.5f + _cellSize.x * 0.5f +
                                        static_cast<float>(column) * (_cellSize.x + _spacing.x),
                                    -_paddingTop - _cellSize.y * 0.5f -
                                        static_cast<float>(row) * (_cellSize.y + _spacing.y)});
        ++index;
    }
    // Rounds up: 5 entries in 4 columns make 2 rows and, by default, a height of 264. No entries
    // make 0 rows, and the max keeps the spacing from going negative.
    const int rows = (index + _columns - 1) / _columns;
    const float height = _paddingTop * 2.0f + static_cast<float>(rows) * _cellSize.y +
                         static_cast<float>(std::max(rows - 1, 0)) * _spacing.y;
    root->SetSizeDelta({root->GetSizeDelta().x, height});
}

}  // namespace game
