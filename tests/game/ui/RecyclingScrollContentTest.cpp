/*
 * Scrolls long lists that are shown by at most ten item instances and checks which record each
 * instance carries and where it stands. A test builds a list with MakeList, adds numbered records,
 * sets the content's anchored position as the scroll offset and runs frames; in each frame the
 * list may move one instance from one end to the other and bind it to the next record.
 * ExpectConsistent compares the instances with the list's first and last index after such moves.
 * The content pointer and the Created counter are shared by the helpers and belong to the list
 * made last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/RecyclingScrollContent.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using game::IListItemData;
using game::ListItemBase;
using game::RecyclingScrollContent;
using testing_support::AllocationCounter;
using Direction = RecyclingScrollContent::ScrollDirection;

struct Row : IListItemData {
    explicit Row(int i) : index(i) {}
    int index;
};

// Remembers the record it shows and how often it was bound.
class RowItem : public ListItemBase {
public:
    void UpdateItem(const std::shared_ptr<IListItemData>& data) override {
        // The cast gives null for a record of another type; ExpectConsistent checks for that
        // before it reads the index.
        shown = std::dynamic_pointer_cast<Row>(data);
        ++binds;
    }
    std::shared_ptr<Row> shown;
    int binds = 0;
};

// Counts the instances made from the template. MakeList sets it back to 0, so it covers the latest
// list only.
int Created = 0;

class RecyclingScrollContentTest : public testing_support::EngineTest {
protected:
    RecyclingScrollContentTest() { engine::Screen::SetSize(540, 960); }

    // A list with items of 80 x 100, spacing 10, padding L 15 R 5 T 20 B 30, ten instances.
    RecyclingScrollContent& MakeList(Direction direction) {
        auto& canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& contentObject =
            engine::GameObject::Create<engine::RectTransform>("Content", &canvas.GetTransform());
        content = &static_cast<engine::RectTransform&>(contentObject.GetTransform());
        // Both anchors and the pivot share the top left corner, so the anchored position is the
        // scroll offset itself: y grows when scrolling down, x falls when scrolling right. The
        // size delta is then the full size.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        auto& list = canvas.AddComponent<RecyclingScrollContent>();
        list._direction = direction;
        list._contentRoot = *content;
        list._itemSize = {80, 100};
        list._spacing = 10;
        list._padding = {15, 5, 20, 30};
        list._itemObject = engine::Template<ListItemBase>([](engine::Transform* parent) {
            auto& o = engine::GameObject::Create<engine::RectTransform>("Item", parent);
            auto& rect = static_cast<engine::RectTransform&>(o.GetTransform());
            rect.SetAnchors({0, 1}, {0, 1});
            rect.SetPivot({0, 1});
            rect.SetSizeDelta({80, 100});
            // Odd values on purpose of the check: the list keeps the one across the scroll
            // direction (x 7 or y -3), replaces the one along it and sets z to 0.
            rect.SetLocalPosition({7, -3, 4});  // the template's own placement
            ++Created;
            return &o.AddComponent<RowItem>();
        });
        Created = 0;
        return list;
    }

    static void Add(RecyclingScrollContent& list, int count) {
        // Continues the numbering from the records already there, so a record's index equals its
        // place in the list even after several calls.
        const int start = static_cast<int>(list.ItemCount());
        for (int i = start; i < start + count; ++i) {
            list.AddItemData(std::make_shared<Row>(i));
        }
    }

    static const RowItem& ItemAt(const RecyclingScrollContent& list, std::size_t k) {
        // The cast holds because the template in MakeList creates nothing but RowItem.
        return static_cast<const RowItem&>(*list.Items()[k].Get());
    }

    // Every instance k shows record f + k, stands at that record's place, and is child k.
    void ExpectConsistent(const RecyclingScrollContent& list) {
        const auto& items = list.Items();
        // An empty list has first 0 and last -1, which gives -1 - 0 + 1 = 0 instances.
        ASSERT_EQ(static_cast<int>(items.size()), list.LastItemIndex() - list.FirstItemIndex() + 1);
        const bool vertical = list._direction == Direction::Vertical;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const RowItem& item = ItemAt(list, k);
            const int record = list.FirstItemIndex() + static_cast<int>(k);
            ASSERT_TRUE(item.shown);
            ASSERT_EQ(item.shown->index, record);
            const engine::Vector3 p = item.GetTransform().GetLocalPosition();
            const auto r = static_cast<float>(record);
            if (vertical) {
                // Leading padding, then one item and one gap for each earlier record: record 1
                // stands at -20 - 110 = -130.
                ASSERT_FLOAT_EQ(p.y, -20.0f - 100.0f * r - 10.0f * r);
                ASSERT_FLOAT_EQ(p.x, 7.0f);
            } else {
                // The same along x with the left padding: record 1 stands at 15 + 90 = 105.
                ASSERT_FLOAT_EQ(p.x, 15.0f + 80.0f * r + 10.0f * r);
                ASSERT_FLOAT_EQ(p.y, -3.0f);
            }
            ASSERT_FLOAT_EQ(p.z, 0.0f);
            // The order among the children has to follow the records too, so a recycled instance
            // must also change its place under the content.
            ASSERT_EQ(&content->GetChild(k), &item.GetTransform());
        }
    }

    engine::RectTransform* content = nullptr;
};

TEST_F(RecyclingScrollContentTest, LaysOutFewRecordsWithoutEverRecycling) {
    struct Case {
        Direction direction;
        engine::Vector2 size;     // content size for three records
        engine::Vector2 farAway;  // a scroll offset well past the end
    };
    // Along the scroll direction the size is both paddings, three items and the two gaps between
    // them: 370 high or 280 wide. Across it, it is the item's own size without padding.
    const Case cases[] = {
        {Direction::Vertical, {80, 30 + 20 + 300 + 20}, {0, 5000}},
        {Direction::Horizontal, {5 + 15 + 240 + 20, 100}, {-5000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        RecyclingScrollContent& list = MakeList(c.direction);
        Add(list, 3);
        EXPECT_EQ(list.Items().size(), 3u);
        EXPECT_EQ(Created, 3);
        EXPECT_FLOAT_EQ(content->GetWidth(), c.size.x);
        EXPECT_FLOAT_EQ(content->GetHeight(), c.size.y);
        ExpectConsistent(list);
        content->SetAnchoredPosition(c.farAway);
        Frames(5);
        EXPECT_EQ(list.FirstItemIndex(), 0);
        EXPECT_EQ(list.LastItemIndex(), 2);
        // Three records need three of the ten instances, so all are bound from the start and
        // scrolling must not bind any again.
        EXPECT_EQ(ItemAt(list, 0).binds, 1);
        ExpectConsistent(list);
        // The list sits on the canvas object, so this removes the whole tree; the frame lets that
        // finish before the next case builds its own.
        engine::Destroy(list.GetGameObject());
        Frame();
    }
}

TEST_F(RecyclingScrollContentTest, RecyclesOneItemAtTheThresholdsInBothDirections) {
    struct Case {
        Direction direction;
        engine::Vector2 past;    // just past the forward threshold (item + leading padding)
        engine::Vector2 before;  // just before the first recycled record's start
        engine::Vector2 c;       // the move distance after one forward move
    };
    // Vertical: forward once a.y - 0 > 100 + 20; back once a.y < 110. Horizontal mirrors it with
    // negative x offsets: forward once a.x < -(80 + 15); back once a.x > -90.
    const Case cases[] = {
        {Direction::Vertical, {0, 121}, {0, 109}, {-90, 110}},
        {Direction::Horizontal, {-96, 0}, {-89, 0}, {-90, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        RecyclingScrollContent& list = MakeList(c.direction);
        Add(list, 50);
        EXPECT_EQ(Created, 10);
        content->SetAnchoredPosition(c.past);
        Frame();
        EXPECT_EQ(list.FirstItemIndex(), 1);
        EXPECT_EQ(list.LastItemIndex(), 10);
        // Both axes advance whatever the scroll direction: one move is -(80 + 10) = -90 in x and
        // 100 + 10 = 110 in y.
        EXPECT_FLOAT_EQ(list.ContentMoveDistance().x, c.c.x);
        EXPECT_FLOAT_EQ(list.ContentMoveDistance().y, c.c.y);
        ExpectConsistent(list);
        Frames(3);  // the offset has not moved on: nothing more moves
        EXPECT_EQ(list.FirstItemIndex(), 1);

        content->SetAnchoredPosition(c.before);
        Frame();
        EXPECT_EQ(list.FirstItemIndex(), 0);
        EXPECT_EQ(list.LastItemIndex(), 9);
        EXPECT_FLOAT_EQ(list.ContentMoveDistance().x, 0.0f);
        EXPECT_FLOAT_EQ(list.ContentMoveDistance().y, 0.0f);
        ExpectConsistent(list);
        EXPECT_EQ(Created, 10);
        engine::Destroy(list.GetGameObject());
        Frame();
    }
}

TEST_F(RecyclingScrollContentTest, JumpIndexIsCaughtUpOneMovePerFrame) {
    RecyclingScrollContent& list = MakeList(Direction::Vertical);
    Add(list, 50);
    list.JumpIndex(30);
    // The offset jumps at once by 30 * 110, without the leading padding; the instances follow only
    // as frames run.
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 3300.0f);
    for (int frame = 1; frame <= 29; ++frame) {
        Frame();
        ASSERT_EQ(list.FirstItemIndex(), frame);
    }
    Frames(3);
    // With 29 moves done the rest is 3300 - 29 * 110 = 110, which is not above the threshold of
    // 120, so the list stops one record short.
    EXPECT_EQ(list.FirstItemIndex(), 29);  // record 29's lower part is still in view
    EXPECT_EQ(list.LastItemIndex(), 38);
    ExpectConsistent(list);

    list.JumpIndex(2);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 220.0f);
    // From here on content points to the new list, so the offset of the first one has to be
    // checked before this call.
    RecyclingScrollContent& row = MakeList(Direction::Horizontal);
    // The list has no records yet: the offset is worked out from the item size alone, -3 * 90 =
    // -270.
    row.JumpIndex(3);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, -270.0f);
}

TEST_F(RecyclingScrollContentTest, TenThousandRecordsScrollEndToEndAndBackWithTenInstances) {
    RecyclingScrollContent& list = MakeList(Direction::Vertical);
    Add(list, 10000);
    // The content is 50 + 10000 * 110 - 10 = 1100040 high, so the scroll ends at 1099140.
    const float end = content->GetHeight() - 900.0f;  // a 900-high viewport at the bottom
    int previousFirst = 0;
    int moves = 0;
    auto step = [&](float y) {
        content->SetAnchoredPosition({0, y});
        Frame();
        const int first = list.FirstItemIndex();
        ASSERT_LE(std::abs(first - previousFirst), 1) << "at most one move per frame, y " << y;
        moves += first != previousFirst ? 1 : 0;
        previousFirst = first;
        ASSERT_EQ(content->GetChildCount(), 10u);
        // A failed ASSERT leaves only the function it stands in, so the wrapper is needed here and
        // around each step to stop the test at the first bad frame.
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent(list));
    };
    // Steps of 97, and of 89 on the way back, are shorter than the 110 of one record, so one move
    // per frame is enough to keep up.
    for (float y = 0; y < end; y += 97.0f) {
        ASSERT_NO_FATAL_FAILURE(step(y));
    }
    for (int i = 0; i < 20; ++i) {
        ASSERT_NO_FATAL_FAILURE(step(end));  // the catch-up at the end
    }
    EXPECT_EQ(list.LastItemIndex(), 9999);
    for (float y = end; y > 0; y -= 89.0f) {
        ASSERT_NO_FATAL_FAILURE(step(y));
    }
    for (int i = 0; i < 20; ++i) {
        ASSERT_NO_FATAL_FAILURE(step(0));
    }
    EXPECT_EQ(list.FirstItemIndex(), 0);
    EXPECT_EQ(Created, 10);
    // Ten instances over 10000 records make 9990 moves each way, 19980 in all; the limit of 19960
    // leaves a little room.
    EXPECT_GT(moves, 2 * 9980);
}

// Scrolling rebinds and moves instances on the buffers the list already has: neither the frames
// that move an item to the other end nor those in between allocate (the items' own binding aside,
// which allocates nothing here).
TEST_F(RecyclingScrollContentTest, ScrollingAllocatesNothingOnceFilled) {
    if (!AllocationCounter::Available()) {
        GTEST_SKIP() << "no allocation hooks in this build";
    }
    RecyclingScrollContent& list = MakeList(Direction::Vertical);
    Add(list, 1000);
    // Lets the list settle after filling, so that only scrolling is counted.
    Frames(2);
    int furthest = 0;
    const long allocations = AllocationCounter::Count([&] {
        for (float y = 0; y < 20000.0f; y += 40.0f) {  // a move every two or three frames
            content->SetAnchoredPosition({0, y});
            Frame();
            furthest = std::max(furthest, list.FirstItemIndex());
        }
        for (float y = 20000.0f; y > 0.0f; y -= 40.0f) {
            content->SetAnchoredPosition({0, y});
            Frame();
        }
    });
    // An offset near 20000 is about 181 records of 110, so 170 proves that the loop really
    // recycled and the zero below means something. The checks stay outside the counted block.
    EXPECT_GT(furthest, 170) << "the list recycled all the way";
    EXPECT_LT(list.FirstItemIndex(), 2) << "and back";
    EXPECT_EQ(allocations, 0);
}

TEST_F(RecyclingScrollContentTest, ARecordAddedAtABlockedEndIsBoundByTheNextFrame) {
    RecyclingScrollContent& list = MakeList(Direction::Vertical);
    Add(list, 12);
    // Far past the end: the offset alone would ask for more moves, but twelve records and ten
    // instances allow only two, which leaves first at 2 and last at 11.
    content->SetAnchoredPosition({0, 1000});
    Frames(5);
    EXPECT_EQ(list.LastItemIndex(), 11);  // blocked: the last record is bound
    const int first = list.FirstItemIndex();
    // The offset does not change here. The thirteenth record alone makes the waiting move
    // possible.
    Add(list, 1);
    Frame();
    EXPECT_EQ(list.FirstItemIndex(), first + 1);
    EXPECT_EQ(list.LastItemIndex(), 12);
    ExpectConsistent(list);
}

TEST_F(RecyclingScrollContentTest, ClearEmptiesTheListAndRecordsCanBeAddedAgain) {
    RecyclingScrollContent& list = MakeList(Direction::Vertical);
    Add(list, 30);
    content->SetAnchoredPosition({0, 500});
    // At offset 500 the list moves while 500 - 110 * first is above 120, which takes it to record
    // 4 within the six frames.
    Frames(6);
    ASSERT_GT(list.FirstItemIndex(), 0);

    list.Clear();
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(list.ItemCount(), 0u);
    EXPECT_EQ(list.FirstItemIndex(), 0);
    EXPECT_EQ(list.LastItemIndex(), -1);
    EXPECT_FLOAT_EQ(list.ContentMoveDistance().y, 0.0f);
    // The height formula with no records: both paddings less the one gap that is taken off for the
    // last item.
    EXPECT_FLOAT_EQ(content->GetHeight(), 20.0f + 30.0f - 10.0f);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 500.0f);  // the scroll position stays
    Frame();
    // The child count is read after a frame, by which time the cleared instances have left the
    // content.
    EXPECT_EQ(content->GetChildCount(), 0u);

    list.AddItemDataList({});
    EXPECT_FLOAT_EQ(content->GetHeight(), 40.0f);
    // A height that the list would not work out itself, so a resize by the next call would show.
    content->SetSizeDelta({80, 1234});
    list.AddItemDataList({});  // an empty list does not resize the content
    EXPECT_FLOAT_EQ(content->GetHeight(), 1234.0f);

    // Clear left the offset at 500, so the scroll is put back to the start before new records come
    // in.
    content->SetAnchoredPosition({0, 0});
    list.AddItemDataList({std::make_shared<Row>(0), std::make_shared<Row>(1)});
    EXPECT_EQ(list.Items().size(), 2u);
    ExpectConsistent(list);
}

}  // namespace
