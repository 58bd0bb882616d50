/*
 * Measures and arranges rectangles driven by content-size fitters and horizontal layout groups.
 * Measuring recurses downwards: a preferred size is the largest among an object's enabled layout
 * elements, and a group among them adds up its children's sizes in turn. Arranging runs from the
 * leaves up, so each fitter and group works with children that are already settled. The measuring
 * queries share one set of buffers, indexed by the current nesting depth.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Preference queries nest (a group asks its children, whose groups ask theirs), so each depth
// keeps its own buffer of layout elements: layouts rebuilt every frame allocate nothing.
std::vector<ILayoutElement*>& ElementBuffer(std::size_t depth) {
    // Growing a deque at its end leaves references to its elements valid; outer queries still loop
    // over their buffers while a deeper one adds another.
    static std::deque<std::vector<ILayoutElement*>> buffers;  // stable as it grows
    while (buffers.size() <= depth) {
        buffers.emplace_back();
    }
    return buffers[depth];
}
std::size_t g_queryDepth = 0;

// Holds the depth one higher for the length of a scope, so it drops back on every way out of the
// query.
struct QueryDepth {
    QueryDepth() { ++g_queryDepth; }
    ~QueryDepth() { --g_queryDepth; }
    QueryDepth(const QueryDepth&) = delete;
    QueryDepth& operator=(const QueryDepth&) = delete;
};

template <class F>
float LargestPreference(const RectTransform& rect, F&& get) {
    // The buffer is picked before the depth goes up: this query keeps its own, and those started
    // inside get() use the next one.
    std::vector<ILayoutElement*>& elements = ElementBuffer(g_queryDepth);
    const QueryDepth nested;
    rect.GetGameObject().GetComponents<ILayoutElement>(elements);
    // Starting from 0 also drops the negative "no preference" answers: a lone -1 gives 0.
    float best = 0.0f;
    for (const ILayoutElement* e : elements) {
        // The interface knows nothing of being enabled, so this casts across to the component
        // side; an element that is not a component is left out.
        const auto* c = dynamic_cast<const Component*>(e);
        if (c != nullptr && c->IsEnabled()) {
            best = std::max(best, get(*e));
        }
    }
    return best;
}

// Measuring and placing both go through here, so they agree on which children count and in what
// order.
template <class F>
void ForEachLayoutChild(const RectTransform& rect, F&& visit) {
    for (std::size_t i = 0; i < rect.GetChildCount(); ++i) {
        RectTransform* child = RectTransform::Of(&rect.GetChild(i));
        if (child != nullptr && child->GetGameObject().GetActiveSelf()) {
            visit(*child);
        }
    }
}

const RectTransform* OwnRect(const Component& c) {
    return RectTransform::Of(&c.GetTransform());
}

}  // namespace

float PreferredWidthOf(const RectTransform& rect) {
    return LargestPreference(rect, [](const ILayoutElement& e) { return e.GetPreferredWidth(); });
}
float PreferredHeightOf(const RectTransform& rect) {
    return LargestPreference(rect, [](const ILayoutElement& e) { return e.GetPreferredHeight(); });
}

// Asks for the preferred size rather than the current one under an active fitter, so the answer
// holds even before that fitter has resized the child.
float LayoutWidthOf(const RectTransform& rect) {
    const auto* fitter = rect.GetGameObject().GetComponent<ContentSizeFitter>();
    if (fitter != nullptr && fitter->IsEnabled() &&
        fitter->GetHorizontalFit() == ContentSizeFitter::FitMode::PreferredSize) {
        return PreferredWidthOf(rect);
    }
    return rect.GetWidth();
}

float LayoutHeightOf(const RectTransform& rect) {
    const auto* fitter = rect.GetGameObject().GetComponent<ContentSizeFitter>();
    if (fitter != nullptr && fitter->IsEnabled() &&
        fitter->GetVerticalFit() == ContentSizeFitter::FitMode::PreferredSize) {
        return PreferredHeightOf(rect);
    }
    return rect.GetHeight();
}

float HorizontalLayoutGroup::GetPreferredWidth() const {
    const RectTransform* rect = OwnRect(*this);
    if (rect == nullptr) {
        return 0.0f;
    }
    float total = _padding.left + _padding.right;
    int count = 0;
    ForEachLayoutChild(*rect, [&](const RectTransform& child) {
        total += LayoutWidthOf(child);
        ++count;
    });
    // Three children have two gaps; the max keeps an empty row from subtracting one spacing.
    return total + _spacing * static_cast<float>(std::max(0, count - 1));
}

float HorizontalLayoutGroup::GetPreferredHeight() const {
    const RectTransform* rect = OwnRect(*this);
    if (rect == nullptr) {
        return 0.0f;
    }
    float tallest = 0.0f;
    ForEachLayoutChild(*rect, [&](const RectTransform& child) {
        tallest = std::max(tallest, LayoutHeightOf(child));
    });
    return tallest + _padding.top + _padding.bottom;
}

void HorizontalLayoutGroup::SetLayout() {
    RectTransform* rect = RectTransform::Of(&GetTransform());
    if (rect == nullptr) {
        return;
    }
    // The alignment's number splits into column (% 3) and row (/ 3), each giving 0, 0.5 or 1. A
    // value of 5 gives 1 across and 0.5 down: right edge, middle height.
    const float alignX = static_cast<float>(static_cast<int>(_childAlignment) % 3) * 0.5f;
    const float alignY = static_cast<float>(static_cast<int>(_childAlignment) / 3) * 0.5f;  // 0 top
    // This width comes from LayoutWidthOf, while the loop below advances by current widths. They
    // match only once the children's fitters have run.
    const float rowWidth = GetPreferredWidth() - _padding.left - _padding.right;
    const float innerWidth = rect->GetWidth() - _padding.left - _padding.right;
    const float innerHeight = rect->GetHeight() - _padding.top - _padding.bottom;
    // A row wider than the inner width makes the difference negative: a centred row then sticks
    // out equally on both sides.
    float x = _padding.left + (innerWidth - rowWidth) * alignX;
    ForEachLayoutChild(*rect, [&](RectTransform& child) {
        // Read before the anchors change, because a stretched child's size depends on its anchor
        // span. With the anchors at one point, the size delta must hold the full size.
        const float w = child.GetWidth();
        const float h = child.GetHeight();
        const float top = _padding.top + (innerHeight - h) * alignY;
        // Children are placed from the parent's top-left corner.
        child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child.SetSizeDelta({w, h});
        const Vector2 pivot = child.GetPivot();
        // The anchored position is that of the pivot, with y pointing up. For x = 10, w = 40, top
        // = 5, h = 20 and a centred pivot it is (30, -15).
        child.SetAnchoredPosition({x + w * pivot.x, -top - h * (1.0f - pivot.y)});
        x += w + _spacing;
    });
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rect = RectTransform::Of(&GetTransform());
    if (rect == nullptr) {
        return;
    }
    if (_horizontal == FitMode::PreferredSize) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredWidthOf(*rect));
    }
    if (_vertical == FitMode::PreferredSize) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredHeightOf(*rect));
    }
}

namespace {

// Works children first, since a parent's size may depend on theirs. An inactive object ends the
// descent, leaving everything below it as it was.
void Rebuild(RectTransform& node) {
    if (!node.GetGameObject().GetActiveSelf()) {
        return;
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        if (RectTransform* child = RectTransform::Of(&node.GetChild(i))) {
            Rebuild(*child);
        }
    }
    // The fitter goes before the group on the same object, because the group aligns its row within
    // the size the fitter sets.
    if (auto* fitter = node.GetGameObject().GetComponent<ContentSizeFitter>();
        fitter != nullptr && fitter->IsEnabled()) {
        fitter->SetLayout();
    }
    if (auto* group = node.GetGameObject().GetComponent<HorizontalLayoutGroup>();
        group != nullptr && group->IsEnabled()) {
        group->SetLayout();
    }
}

bool Controls(const RectTransform& node) {
    const GameObject& o = node.GetGameObject();
    const auto* fitter = o.GetComponent<ContentSizeFitter>();
    const auto* group = o.GetComponent<HorizontalLayoutGroup>();
    return (fitter != nullptr && fitter->IsEnabled()) || (group != nullptr && group->IsEnabled());
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root);
}

// Searches down to the topmost controlled object on each branch and stops there: Rebuild covers
// all below it, so going on would repeat work.
void LayoutRebuilder::RebuildControlledLayouts(RectTransform& root) {
    if (!root.GetGameObject().GetActiveSelf()) {
        return;
    }
    if (Controls(root)) {
        Rebuild(root);
        return;
    }
    for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
        if (RectTransform* child = RectTransform::Of(&root.GetChild(i))) {
            RebuildControlledLayouts(*child);
        }
    }
}

}  // namespace engine
