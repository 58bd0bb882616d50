/*
 * Shows many records through a few item instances that are rebound as the content scrolls.
 * AddItemData creates instances up to the limit and resizes the content; each Update then compares
 * the scroll position with _contentMoveDistance and may move one instance from one end to the
 * other. Throughout, entry k of _itemList stands for record _firstItemIndex + k, and
 * _lastItemIndex is the record of the last entry. The two indexes, the list order and the distance
 * must therefore change together.
 */
#include "game/ui/RecyclingScrollContent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RecyclingScrollContent::AddItemData(std::shared_ptr<IListItemData> itemData) {
    _itemDataList.push_back(std::move(itemData));
    // Once enough instances exist, a new record only lengthens the content and is bound when
    // scrolling reaches it.
    if (static_cast<int>(_itemList.size()) < _generateCount && _contentRoot) {
        ListItemBase* item = _itemObject.Instantiate(_contentRoot.Get());
        if (item == nullptr) {
            engine::Log::Error(GetGameObject().GetName() + ": the list has no item template");
        } else {
            // Advanced only after the instance exists, so a failed creation does not leave the
            // index ahead of the list.
            ++_lastItemIndex;
            Place(*item, _lastItemIndex);
            _itemList.emplace_back(*item);
        }
    }
    SetContentSize();
}

void RecyclingScrollContent::AddItemDataList(
    const std::vector<std::shared_ptr<IListItemData>>& itemDataList) {
    for (const auto& itemData : itemDataList) {
        AddItemData(itemData);
    }
}

void RecyclingScrollContent::Clear() {
    for (const auto& item : _itemList) {
        if (item) {
            engine::Destroy(item->GetGameObject());
        }
    }
    _itemList.clear();
    _itemDataList.clear();
    _firstItemIndex = 0;
    _lastItemIndex = -1;
    // The distance belongs to the indexes and restarts with them. The content keeps its scroll
    // offset, so a refilled list may need several frames to catch up.
    _contentMoveDistance = {};
    SetContentSize();
}

void RecyclingScrollContent::JumpIndex(int index) {
    if (!_contentRoot) {
        return;
    }
    engine::Vector2 a = _contentRoot->GetAnchoredPosition();
    if (_direction == ScrollDirection::Vertical) {
        // The padding cancels out: with items 100 high, spacing 10 and index 3, the offset is 330.
        // The horizontal case gives -330, as the content moves left.
        a.y = -CalculateItemLocalPositionY(index) - _padding.Top;
    } else {
        a.x = _padding.Left - CalculateItemLocalPositionX(index);
    }
    _contentRoot->SetAnchoredPosition(a);
}

void RecyclingScrollContent::Update() {
    CheckMoveItem();
}

engine::Vector2 RecyclingScrollContent::CalculateItemLocalPosition(
    engine::Vector2 currentLocalPosition, int index) const {
    // Only the coordinate along the scroll axis is computed; the other stays as the instance has
    // it.
    if (_direction == ScrollDirection::Vertical) {
        return {currentLocalPosition.x, CalculateItemLocalPositionY(index)};
    }
    return {CalculateItemLocalPositionX(index), currentLocalPosition.y};
}

float RecyclingScrollContent::CalculateItemLocalPositionX(int index) const {
    const auto i = static_cast<float>(index);
    return _padding.Left + _itemSize.x * i + _spacing * i;
}

float RecyclingScrollContent::CalculateItemLocalPositionY(int index) const {
    const auto i = static_cast<float>(index);
    return -_padding.Top - _itemSize.y * i - _spacing * i;
}

void RecyclingScrollContent::SetContentSize() {
    if (!_contentRoot) {
        return;
    }
    if (_direction == ScrollDirection::Vertical) {
        _contentRoot->SetWidth(_itemSize.x);
        _contentRoot->SetHeight(CalculateContentHeight());
    } else {
        _contentRoot->SetWidth(CalculateContentWidth());
        _contentRoot->SetHeight(_itemSize.y);
    }
}

float RecyclingScrollContent::CalculateContentWidth() const {
    const auto n = static_cast<float>(_itemDataList.size());
    return _padding.Right + _padding.Left + _itemSize.x * n + _spacing * (n - 1.0f);
}

float RecyclingScrollContent::CalculateContentHeight() const {
    const auto n = static_cast<float>(_itemDataList.size());
    // There is one gap fewer than there are items: 3 items of 100 with spacing 10 and no padding
    // give 320.
    return _padding.Bottom + _padding.Top + _itemSize.y * n + _spacing * (n - 1.0f);
}

void RecyclingScrollContent::CheckMoveItem() {
    if (_itemList.empty() || !_contentRoot) {
        return;
    }
    const engine::Vector2 a = _contentRoot->GetAnchoredPosition();
    const engine::Vector2 c = _contentMoveDistance;
    if (_direction == ScrollDirection::Vertical) {
        // With height 100, spacing 10 and top padding 20, the first move comes once the offset
        // passes 120. The distance is then 110, so the next comes past 230, and an offset below
        // 110 moves the instance back.
        if (a.y - c.y > _itemSize.y + _padding.Top) {
            MoveFirstToLast();
        } else if (a.y < c.y) {
            MoveLastToFirst();
        }
    } else {
        if (a.x - c.x < -(_itemSize.x + _padding.Left)) {
            MoveFirstToLast();
        } else if (a.x > c.x) {
            MoveLastToFirst();
        }
    }
}

void RecyclingScrollContent::MoveFirstToLast() {
    // At the last record there is nothing left to bind, so the instances stay even though the
    // threshold is passed.
    if (_lastItemIndex >= static_cast<int>(_itemDataList.size()) - 1) {
        return;
    }
    ++_lastItemIndex;
    ++_firstItemIndex;
    // Both axes are kept up to date and CheckMoveItem reads the one in use. The signs differ
    // because the content moves left but up as the list advances.
    _contentMoveDistance.x -= _itemSize.x + _spacing;
    _contentMoveDistance.y += _itemSize.y + _spacing;
    std::rotate(_itemList.begin(), _itemList.begin() + 1, _itemList.end());
    if (ListItemBase* item = _itemList.back().Get()) {
        Place(*item, _lastItemIndex);
        item->GetTransform().SetAsLastSibling();
    }
}

void RecyclingScrollContent::MoveLastToFirst() {
    if (_firstItemIndex == 0) {
        return;
    }
    --_firstItemIndex;
    --_lastItemIndex;
    _contentMoveDistance.x += _itemSize.x + _spacing;
    _contentMoveDistance.y -= _itemSize.y + _spacing;
    // Reverse iterators turn the rotation round, bringing the last reference to the front.
    std::rotate(_itemList.rbegin(), _itemList.rbegin() + 1, _itemList.rend());
    if (ListItemBase* item = _itemList.front().Get()) {
        Place(*item, _firstItemIndex);
        item->GetTransform().SetAsFirstSibling();
    }
}

// The index must lie within _itemDataList: AddItemData has just appended a record, and the two
// move methods check their end first.
void RecyclingScrollContent::Place(ListItemBase& item, int index) {
    item.UpdateItem(_itemDataList[static_cast<std::size_t>(index)]);
    engine::Transform& transform = item.GetTransform();
    const engine::Vector3 p = transform.GetLocalPosition();
    const engine::Vector2 placed = CalculateItemLocalPosition({p.x, p.y}, index);
    transform.SetLocalPosition({placed.x, placed.y, 0.0f});
}

}  // namespace game
