#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"

namespace engine {
class RectTransform;
}

namespace game {

// A record shown by a recycling list. It has no members of its own: each list's items know which
// record types they show.
class IListItemData {
public:
    virtual ~IListItemData() = default;
};

// Base of a recycling list's item template.
class ListItemBase : public engine::Component {
public:
    // Shows `data` in this item; called each time the instance is bound to a record, when it is
    // created and every time it is recycled (so keep it cheap: no searches, no new objects).
    virtual void UpdateItem(const std::shared_ptr<IListItemData>& data) = 0;
};

// A long list in a scroll view with a fixed number of item instances. The items stand in one
// column (vertical) or one row (horizontal) of the content rectangle, measured from its top edge
// downwards or its left edge rightwards; the content is sized for every record. As the content
// scrolls, the instance that has left the view at one end moves to the other and is bound to the
// next record: at most one such move per frame, and never more than `_generateCount` instances.
// The content rectangle and the template are expected pivoted at their top-left corner (vertical)
// or left edge (horizontal), so that a scroll offset of 0 shows the first record.
class RecyclingScrollContent : public engine::Component {
public:
    enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

    struct Padding {
        float Left = 0.0f;
        float Right = 0.0f;
        float Top = 0.0f;
        float Bottom = 0.0f;
    };

    // Appends one record; it makes an instance for it while fewer than `_generateCount` exist.
    void AddItemData(std::shared_ptr<IListItemData> itemData);
    void AddItemDataList(const std::vector<std::shared_ptr<IListItemData>>& itemDataList);
    // Removes every record and instance; the scroll position stays where it is.
    void Clear();
    // Scrolls so that record `index` stands where record 0 stands at the start. The instances
    // catch up one move per frame.
    void JumpIndex(int index);

    // Once per frame: at most one recycling move.
    void Update() override;

    std::size_t ItemCount() const { return _itemDataList.size(); }
    int FirstItemIndex() const { return _firstItemIndex; }
    int LastItemIndex() const { return _lastItemIndex; }
    const std::vector<engine::Ref<ListItemBase>>& Items() const { return _itemList; }
    engine::Vector2 ContentMoveDistance() const { return _contentMoveDistance; }

    // Scene content.
    ScrollDirection _direction = ScrollDirection::Vertical;
    engine::Ref<engine::RectTransform> _contentRoot;
    Padding _padding;
    float _spacing = 0.0f;
    int _generateCount = 10;
    engine::Template<ListItemBase> _itemObject;
    engine::Vector2 _itemSize;

private:
    engine::Vector2 CalculateItemLocalPosition(engine::Vector2 currentLocalPosition,
                                               int index) const;
    float CalculateItemLocalPositionX(int index) const;
    float CalculateItemLocalPositionY(int index) const;
    void SetContentSize();
    float CalculateContentWidth() const;
    float CalculateContentHeight() const;
    void CheckMoveItem();
    void MoveFirstToLast();
    void MoveLastToFirst();
    // Binds `item` to record `index` and puts it at that record's place.
    void Place(ListItemBase& item, int index);

    engine::Vector2 _contentMoveDistance;
    std::vector<std::shared_ptr<IListItemData>> _itemDataList;
    std::vector<engine::Ref<ListItemBase>> _itemList;
    int _firstItemIndex = 0;
    int _lastItemIndex = -1;
};

}  // namespace game
