/*
 * Lays out the canvases, turns pointer events into handler calls and draws the graphics in canvas
 * order. Hit tests and drawing both refill one flat list, _emitted, by walking the canvas trees;
 * drawing reads it forwards and hit tests backwards, so what is seen on top is hit first. A press
 * stores its handlers in _press, and the later gestures of that press go to those, not to whatever
 * lies under the pointer by then. Layout must be current before either walk, so BeginFrame
 * refreshes it when needed and DrawOverlay does so each time.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// True when the object or an ancestor is marked for destruction: it stays until the end of the
// frame but must take no more pointer events (a dialog closed by the first of two taps).
bool IsBeingDestroyed(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        if (t->GetGameObject().IsDestroyQueued()) {
            return true;
        }
    }
    return false;
}

// The first active and enabled component implementing T on the object or its ancestors.
template <class T>
Component* FindHandler(GameObject* object) {
    // The walk starts at the hit object itself, so a press on a label inside a button reaches the
    // button. A null object skips the loop and gives nullptr.
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent()) {
        for (T* handler : t->GetGameObject().GetComponents<T>()) {
            // T is an interface unrelated to Component by type, so the cast goes across to the
            // component that implements both.
            auto* c = dynamic_cast<Component*>(handler);
            if (c != nullptr && c->IsActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

// The pressed look of the button that a press began on: on from the press until its release or
// until it turns into a drag (which never clicks).
void ShowPressed(const Ref<Component>& clickHandler, bool pressed) {
    // The cast gives null for an empty reference and for a click handler that is not a button;
    // both are ignored.
    if (auto* button = dynamic_cast<Button*>(clickHandler.Get())) {
        button->ShowPressed(pressed);
    }
}

// Checks the target again at each call, since an earlier handler may have disabled or destroyed it
// since the press; the event is then dropped. UiSystem has a member of the same name that hides
// this one, hence the ::engine:: prefix on the calls.
template <class T, class F>
void Deliver(const Ref<Component>& target, const char* hook, F&& call) {
    Component* c = target.Get();
    if (c == nullptr || !c->IsActiveAndEnabled() || IsBeingDestroyed(c->GetGameObject())) {
        return;
    }
    if (T* handler = dynamic_cast<T*>(c)) {
        CallGuarded(*c, hook, [&] { call(*handler); });
    }
}

// Tests in the rectangle's local space, so a rotated or scaled graphic is hit by its real shape
// and not by its bounding box.
bool Covers(const Graphic& g, Vector2 screen) {
    const RectTransform* rect = g.GetRectTransform();
    if (rect == nullptr) {
        return false;
    }
    const Vector3 local = rect->InverseTransformPoint({screen.x, screen.y, 0.0f});
    return rect->GetRect().Contains({local.x, local.y});
}

}  // namespace

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
    // The engine or its render system may already be gone at shutdown; otherwise the overlay must
    // be taken off before this object dies.
    if (Engine::Exists()) {
        if (auto* render = Engine::Current().FindSystem<RenderSystem>()) {
            render->RemoveOverlay(*this);
        }
    }
}

// Adding a canvas twice keeps its first sequence number. One that is removed and added again gets
// a new number, and so goes above others of the same sorting order.
void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        canvas._sequence = _nextSequence++;
        _canvases.push_back(&canvas);
        _canvasesChanged = true;
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    _canvasesChanged = true;
}

// std::sort does not keep equal elements in place, so the sequence number settles ties. Canvases
// with (order, sequence) of (0, 2), (5, 1) and (0, 1) end as (0, 1), (0, 2), (5, 1).
void UiSystem::SortCanvases() {
    std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->GetSortingOrder() != b->GetSortingOrder()) {
            return a->GetSortingOrder() < b->GetSortingOrder();
        }
        return a->_sequence < b->_sequence;
    });
}

void UiSystem::UpdateCanvases() {
    // The state is recorded before the layout runs, so that a change made during it still differs
    // from the record and causes another update.
    _canvasesChanged = false;
    _laidOutGeneration = RectTransform::Generation();
    _laidOutWidth = Screen::Width();
    _laidOutHeight = Screen::Height();
    SortCanvases();
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        if (_canvases[i]->IsDrawnOnItsOwn()) {
            _canvases[i]->UpdateRect();
        }
    }
}

// Emits a node's own graphics before its children's, so children draw over their parent and later
// siblings over earlier ones.
void UiSystem::CollectNode(Canvas& canvas, Transform& node, const ScreenRect* clip) {
    GameObject& object = node.GetGameObject();
    if (!object.IsActiveInHierarchy() || object.IsDestroyQueued()) {
        return;  // a destroyed object is neither drawn nor hit in its last frame
    }
    // A nested canvas that is disabled or not drawn on its own falls through, and its content is
    // collected as part of this canvas.
    if (auto* nested = object.GetComponent<Canvas>(); nested != nullptr && nested != &canvas &&
                                                      nested->IsEnabled() &&
                                                      nested->IsDrawnOnItsOwn()) {
        return;  // drawn in its own place in the canvas order
    }
    ScreenRect ownClip;
    if (auto* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->IsEnabled()) {
        if (const RectTransform* rect = RectTransform::Of(&node)) {
            const Rect r = rect->GetWorldRect();
            ownClip = {r.x, r.y, r.width, r.height};
            if (clip != nullptr) {
                // Nested masks only narrow the clip: a mask spanning x 0 to 100 inside a clip
                // spanning 50 to 200 leaves 50 to 100. The pointer to ownClip stays valid for the
                // children, which are visited before this call returns.
                ownClip = ownClip.Intersect(*clip);
            }
            clip = &ownClip;
        }
    }
    // The scratch list is shared by the whole recursion, so this loop must finish before the
    // children are visited and overwrite it.
    object.GetComponents<Graphic>(_graphicScratch);
    for (Graphic* g : _graphicScratch) {
        if (g->IsEnabled()) {
            _emitted.push_back({g, clip != nullptr ? *clip : ScreenRect{}, clip != nullptr});
        }
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        CollectNode(canvas, node.GetChild(i), clip);
    }
}

void UiSystem::Collect() {
    _emitted.clear();
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas& canvas = *_canvases[i];
        // CollectNode looks only at the node's own destroy mark. A nested canvas starts a walk of
        // its own, so marked ancestors have to be checked here.
        if (canvas.IsActiveAndEnabled() && canvas.IsDrawnOnItsOwn() &&
            !IsBeingDestroyed(canvas.GetGameObject())) {
            CollectNode(canvas, canvas.GetTransform(), nullptr);
        }
    }
}

void UiSystem::RaycastAll(Vector2 screen, std::vector<Graphic*>& hits) {
    hits.clear();
    Collect();
    for (auto it = _emitted.rbegin(); it != _emitted.rend(); ++it) {
        if (!it->graphic->GetRaycastTarget() || (it->clipped && !it->clip.Contains(screen))) {
            continue;
        }
        if (Covers(*it->graphic, screen)) {
            hits.push_back(it->graphic);
        }
    }
}

GameObject* UiSystem::RaycastTop(Vector2 screen) {
    std::vector<Graphic*> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : &hits.front()->GetGameObject();
}

// While scenes load this is true on every call, whatever the recorded values say.
bool UiSystem::LayoutMayBeStale() const {
    return _canvasesChanged || RectTransform::Generation() != _laidOutGeneration ||
           Screen::Width() != _laidOutWidth || Screen::Height() != _laidOutHeight ||
           Engine::Current().IsLoadingScenes();
}

void UiSystem::BeginFrame() {
    // The last frame's overlay pass left every canvas laid out. Hit tests need that again only
    // after what the end of a frame and the window may change: rectangles made or destroyed, a
    // canvas switched on or off, a new screen size, a scene loaded.
    const auto& events = Input::GetPointerEvents();
    if (!events.empty() || LayoutMayBeStale()) {
        UpdateCanvases();
    }
    for (const PointerEvent& event : events) {
        HandlePointer(event);
    }
}

void UiSystem::HandlePointer(const PointerEvent& event) {
    for (const GestureEvent& gesture : _tracker.Feed(event)) {
        Deliver(gesture);
    }
}

// Relies on PointerUp coming before Click for the same press, because Click empties _press.
void UiSystem::Deliver(const GestureEvent& g) {
    PointerEventData data;
    data.position = g.position;
    data.pressPosition = g.pressPosition;
    data.delta = g.delta;
    // The end of a drag counts as dragging whatever the tracker reports by then.
    data.dragging = _tracker.IsDragging() || g.type == GestureType::EndDrag;
    switch (g.type) {
        case GestureType::PointerDown: {
            GameObject* hit = RaycastTop(data.position);
            // The three handlers are looked up separately and may sit on different objects: in a
            // draggable list, a button can take the click while the list takes the drag.
            _press.downHandler = FindHandler<IPointerDownHandler>(hit);
            _press.clickHandler = FindHandler<IPointerClickHandler>(hit);
            _press.dragHandler = FindHandler<IDragHandler>(hit);
            ShowPressed(_press.clickHandler, true);
            ::engine::Deliver<IPointerDownHandler>(
                _press.downHandler, "OnPointerDown",
                [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            break;
        }
        case GestureType::BeginDrag:
            ShowPressed(_press.clickHandler, false);
            ::engine::Deliver<IDragHandler>(_press.dragHandler, "OnBeginDrag",
                                            [&](IDragHandler& h) { h.OnBeginDrag(data); });
            break;
        case GestureType::Drag:
            ::engine::Deliver<IDragHandler>(_press.dragHandler, "OnDrag",
                                            [&](IDragHandler& h) { h.OnDrag(data); });
            break;
        case GestureType::EndDrag:
            ::engine::Deliver<IDragHandler>(_press.dragHandler, "OnEndDrag",
                                            [&](IDragHandler& h) { h.OnEndDrag(data); });
            ShowPressed(_press.clickHandler, false);
            _press = {};
            break;
        case GestureType::PointerUp:
            ShowPressed(_press.clickHandler, false);
            // The release is looked up from the object that took the press, so it arrives even
            // when the pointer has moved elsewhere. Without a press handler, no release is
            // delivered.
            if (Component* down = _press.downHandler.Get()) {
                Ref<Component> up = FindHandler<IPointerUpHandler>(&down->GetGameObject());
                ::engine::Deliver<IPointerUpHandler>(
                    up, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            }
            break;
        case GestureType::Click:
            // Only when released over the object that was pressed.
            if (_press.clickHandler.Get() != nullptr &&
                FindHandler<IPointerClickHandler>(RaycastTop(data.position)) ==
                    _press.clickHandler.Get()) {
                ::engine::Deliver<IPointerClickHandler>(
                    _press.clickHandler, "OnPointerClick",
                    [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            }
            _press = {};
            break;
    }
}

void UiSystem::DrawOverlay(RenderBackend* backend) {
    // Runs even without a backend, so that the next BeginFrame still finds the layout up to date.
    UpdateCanvases();
    if (backend == nullptr) {
        return;
    }
    Collect();
    bool clipped = false;
    ScreenRect current;
    for (const Emitted& e : _emitted) {
        // The clip is set only when it changes: graphics clipped by none, A, A, none cause two
        // calls. The rectangles are compared only for clipped entries, as an unclipped one holds
        // no meaningful rectangle.
        if (e.clipped != clipped ||
            (e.clipped && (e.clip.x != current.x || e.clip.y != current.y ||
                           e.clip.width != current.width || e.clip.height != current.height))) {
            backend->SetClip(e.clipped ? &e.clip : nullptr);
            clipped = e.clipped;
            current = e.clip;
        }
        CallGuarded(*e.graphic, "Draw", [&] { e.graphic->Draw(*backend); });
    }
    // Lifts the last clip so that it does not cut whatever the backend draws next.
    if (clipped) {
        backend->SetClip(nullptr);
    }
}

}  // namespace engine
