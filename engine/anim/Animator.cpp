/*
 * Plays an animator controller on a game object, one current state per layer. Play only queues a
 * request; Advance applies the queue, moves each layer's time, writes the state's tracks to the
 * objects below this one and then calls the handlers of the events passed. Handlers run game code
 * inside Advance, so the controller, the layers and the handler list may all change during it.
 * Enabling the component puts each layer back to its default state and adds it to the
 * AnimatorSystem; disabling it takes it out again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/AnimatorControllerParser.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// More passes than this in one update (a tiny clip, a huge speed) fire only the last ones.
constexpr double kMaxPassesPerUpdate = 64.0;
// Beyond this many passes a double no longer tells one pass from the next: no events fire.
constexpr double kMaxPassCount = 4.0e15;

// An empty path gives the root itself. Children queued for destruction are passed over, so a
// replacement of the same name is found at once. Of several siblings with one name only the first
// is followed, with no way back if the rest of the path is missing below it.
GameObject* FindByPath(GameObject& root, const std::vector<std::string>& path) {
    GameObject* current = &root;
    for (const std::string& name : path) {
        Transform& t = current->GetTransform();
        GameObject* next = nullptr;
        for (std::size_t i = 0; i < t.GetChildCount() && next == nullptr; ++i) {
            GameObject& child = t.GetChild(i).GetGameObject();
            if (child.GetName() == name && !child.IsDestroyQueued()) {
                next = &child;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return current;
}

std::string JoinPath(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& part : path) {
        out += out.empty() ? part : "/" + part;
    }
    return out;
}

// Axis 0 is x, 1 is y and any other value is z.
void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

// Writes one value, but only where it differs from the present one, so a track that holds still
// does not call the setter each update.
void ApplyProperty(GameObject& target, AnimatedProperty property, float value) {
    Transform& t = target.GetTransform();
    switch (property) {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ: {
            Vector3 p = t.GetLocalPosition();
            const Vector3 before = p;
            // The axis is the distance from the X enumerator, so X, Y and Z must stay adjacent and
            // in this order in AnimatedProperty; the scale and colour cases count in the same way.
            SetAxis(p,
                    static_cast<int>(property) - static_cast<int>(AnimatedProperty::LocalPositionX),
                    value);
            if (p.x != before.x || p.y != before.y || p.z != before.z) {
                t.SetLocalPosition(p);
            }
            break;
        }
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ: {
            Vector3 s = t.GetLocalScale();
            const Vector3 before = s;
            SetAxis(s, static_cast<int>(property) - static_cast<int>(AnimatedProperty::LocalScaleX),
                    value);
            if (s.x != before.x || s.y != before.y || s.z != before.z) {
                t.SetLocalScale(s);
            }
            break;
        }
        case AnimatedProperty::LocalEulerZ: {
            Vector3 e = t.GetLocalEulerAngles();
            if (e.z != value) {
                e.z = value;
                t.SetLocalEulerAngles(e);
            }
            break;
        }
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA: {
            // Without a ColorTarget on the object a colour track is skipped silently, unlike a
            // missing object, which ApplyTracks reports.
            ColorTarget* target_ = target.GetComponent<ColorTarget>();
            if (target_ == nullptr) {
                break;
            }
            Color c = target_->GetColor();
            float* channel[] = {&c.r, &c.g, &c.b, &c.a};
            float& slot =
                *channel[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ColorR)];
            if (slot != value) {
                slot = value;
                target_->SetColor(c);
            }
            break;
        }
        case AnimatedProperty::Active: {
            // The curve gives a float, so the switch lies at the midpoint: 0.49 is inactive, 0.5
            // active.
            const bool active = value >= 0.5f;
            if (target.GetActiveSelf() != active) {
                target.SetActive(active);
            }
            break;
        }
    }
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

// A null controller is allowed and leaves no layers. Requests already queued are kept and are
// looked up in the new controller at the next Advance.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    if (_controller && _requests.size() < kRequestSlots) {
        _requests.resize(kRequestSlots);  // made with the animator, not at its first switch
    }
    // The keys are addresses of tracks and events inside the old controller; a new one could reuse
    // them and its own problems would go unreported. The texts in _reported stay, so the same
    // message is still logged only once.
    _reportedKeys.clear();
    ResetLayers();
}

bool Animator::SetController(std::string_view resourcePath) {
    RegisterAnimatorControllerLoader();
    if (Resources::Find<AnimatorController>(resourcePath) == nullptr) {
        Log::Error(std::string(resourcePath) + ": animator controller file not found (for '" +
                   GetGameObject().GetName() + "')");
        // The typed null picks the shared_ptr overload; a bare nullptr could convert to a
        // string_view as well. The old controller is dropped on failure rather than left playing.
        SetController(std::shared_ptr<const AnimatorController>());
        return false;
    }
    auto controller = Resources::Load<AnimatorController>(resourcePath);  // logs its own problems
    SetController(std::shared_ptr<const AnimatorController>(controller));
    return controller != nullptr;
}

// Forgets each layer's state and time. A negative default state means that the layer plays nothing
// until a request gives it a state.
void Animator::ResetLayers() {
    _layers.assign(_controller ? _controller->layers.size() : 0, LayerState{});
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].state = _controller->layers[i].defaultState;
    }
}

// Takes effect at the next Advance, so GetCurrentStateInfo still tells the old state right after
// this call. The name goes along only for the message when no such state exists.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Enqueue(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Enqueue(stateHash, layer, normalizedTime, {});
}

void Animator::Enqueue(int stateHash, int layer, float normalizedTime, std::string_view name) {
    if (!std::isfinite(normalizedTime)) {
        normalizedTime = kKeepTime;  // no clip has such a time: as if none were given
    }
    // The slots are kept between frames (names keep their buffers): a request allocates nothing
    // once as many have been asked for in one frame.
    if (_requestCount == _requests.size()) {
        // Grows only when the slots in use run out; _requestCount, not the vector's size, tells
        // how many requests are pending.
        _requests.emplace_back();
    }
    Request& r = _requests[_requestCount++];
    r.layer = layer;
    r.stateHash = stateHash;
    r.normalizedTime = normalizedTime;
    r.name.assign(name);
}

// An infinite or NaN speed would spoil the layers' times for good, so it stops the animator
// instead. A negative speed is kept: it plays backwards, without events.
void Animator::SetSpeed(float speed) {
    _speed = std::isfinite(speed) ? speed : 0.0f;
}

int Animator::GetLayerCount() const {
    return static_cast<int>(_layers.size());
}

// An unknown layer, or one without a state, gives a default info. The normalized time is not
// wrapped: 4.5 s into a looping 2 s state gives 2.25, two whole passes and a quarter. The speed is
// the state's own, without the animator's factor.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!_controller || layer < 0 || layer >= GetLayerCount() || _layers[layer].state < 0) {
        return info;
    }
    const AnimatorState& s = _controller->layers[layer].states[_layers[layer].state];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    constexpr double kMaxFloat = std::numeric_limits<float>::max();
    // Clamped while still a double, because converting a value outside float's range is undefined.
    info.normalizedTime =
        static_cast<float>(std::clamp(_layers[layer].time / s.length, -kMaxFloat, kMaxFloat));
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    return _controller && layer >= 0 && layer < GetLayerCount() &&
           _controller->layers[layer].FindState(stateHash) >= 0;
}

void Animator::AddEventHandler(std::string functionName, EventHandler handler) {
    _handlers.push_back({std::move(functionName),
                         std::make_shared<const EventHandler>(std::move(handler)),
                         {},
                         false});
}

// The handler lives as long as its owner: Dispatch skips it and then removes it once the reference
// is empty. The flag is needed because a handler without an owner has an empty reference too.
void Animator::AddEventHandler(std::string functionName, Component& owner, EventHandler handler) {
    _handlers.push_back({std::move(functionName),
                         std::make_shared<const EventHandler>(std::move(handler)),
                         Ref<Component>(owner), true});
}

void Animator::RemoveEventHandlers(std::string_view functionName) {
    std::erase_if(_handlers, [&](const Handler& h) { return h.name == functionName; });
}

void Animator::ReportOnce(const std::string& message) {
    if (std::find(_reported.begin(), _reported.end(), message) == _reported.end()) {
        _reported.push_back(message);
        Log::Warning(message);
    }
}

// Compares an address, so a problem met again in each update costs no building of its message
// text.
bool Animator::FirstReport(const void* key) {
    if (std::find(_reportedKeys.begin(), _reportedKeys.end(), key) != _reportedKeys.end()) {
        return false;
    }
    _reportedKeys.push_back(key);
    return true;
}

// Needs a controller, which Advance checks first. Requests run in the order they were made, so the
// last valid one for a layer decides its state.
void Animator::ApplyRequests() {
    for (std::size_t i = 0; i < _requestCount; ++i) {
        const Request& r = _requests[i];
        int layer = r.layer;
        int index = -1;
        // A negative layer means the first layer that has the state; the loop leaves that layer's
        // number in `layer`.
        if (layer < 0) {
            for (int i = 0; i < GetLayerCount() && index < 0; ++i) {
                index = _controller->layers[i].FindState(r.stateHash);
                layer = i;
            }
        } else if (layer < GetLayerCount()) {
            index = _controller->layers[layer].FindState(r.stateHash);
        }
        if (index < 0) {
            ReportOnce("Animator on '" + GetGameObject().GetName() + "': state '" +
                       (r.name.empty() ? std::to_string(r.stateHash) : r.name) + "' is not found" +
                       (r.layer >= 0 ? " on layer " + std::to_string(r.layer) : ""));
            continue;
        }
        LayerState& l = _layers[layer];
        const bool keep = r.normalizedTime == kKeepTime;
        // Asking for the current state without a time lets it play on; with an explicit time, even
        // 0, it jumps there and counts as freshly started.
        if (keep && l.state == index) {
            continue;
        }
        const double length = _controller->layers[layer].states[index].length;
        l.state = index;
        // Layer times are in seconds: a normalized 0.25 of a 2 s state starts at 0.5 s.
        l.time = keep ? 0.0 : static_cast<double>(r.normalizedTime) * length;
        l.fresh = true;
    }
    _requestCount = 0;
}

void Animator::Advance(float deltaTime) {
    if (!_controller) {
        // Requests made without a controller are dropped, not saved for a later one.
        _requestCount = 0;
        return;
    }
    // Handlers may replace the controller; this keeps the states alive until the update ends.
    const std::shared_ptr<const AnimatorController> controller = _controller;
    ApplyRequests();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        LayerState& l = _layers[i];
        if (l.state < 0) {
            continue;
        }
        const AnimatorState& state = controller->layers[i].states[l.state];
        const double from = l.time;
        // The speeds multiply: a 0.1 s step at animator speed 2 and state speed 0.5 moves the
        // state by 0.1 s.
        const double to = from + static_cast<double>(deltaTime) * _speed * state.speed;
        const bool includeStart = l.fresh;
        // Stored before any handler runs, since a handler may rebuild _layers; `l` must not be
        // touched after FireEvents.
        l.time = to;
        l.fresh = false;
        // Tracks come before events so that handlers see the pose of the new time. Layers go in
        // order, so a later layer overwrites an earlier one on the same property.
        ApplyTracks(state, to);
        FireEvents(state, from, to, includeStart);
        // The remaining layers are left alone for this update; after a controller change, index i
        // would mix new layers with the old controller's states.
        if (_controller != controller || !IsActiveAndEnabled()) {
            return;  // a handler changed the animator under us
        }
    }
}

void Animator::ApplyTracks(const AnimatorState& state, double time) {
    double local = time;
    if (state.loop) {
        // fmod keeps the sign, so playing backwards needs the correction below: -0.5 s in a 2 s
        // state becomes 1.5 s. Exactly 2 s wraps to 0, the start of the next pass.
        local = std::fmod(time, static_cast<double>(state.length));
        if (local < 0.0) {
            local += state.length;
        }
    } else {
        // Only the sampled time is held at the ends; the layer's own time runs on past them.
        local = std::clamp(time, 0.0, static_cast<double>(state.length));
    }
    for (const AnimationTrack& track : state.tracks) {
        GameObject* target = FindByPath(GetGameObject(), track.path);
        if (target == nullptr) {
            if (FirstReport(&track)) {
                ReportOnce("Animator on '" + GetGameObject().GetName() + "': state '" + state.name +
                           "' animates '" + JoinPath(track.path) + "', which is not found");
            }
            continue;
        }
        ApplyProperty(*target, track.property, track.Evaluate(static_cast<float>(local)));
    }
}

// Fires the events in the span after `from` up to and including `to`, so one on the border of two
// updates fires once. A fresh state includes its start as well, or an event at time 0 would be
// missed, even when the step is zero.
void Animator::FireEvents(const AnimatorState& state, double from, double to, bool includeStart) {
    if (state.events.empty() || to < from || (to == from && !includeStart)) {
        return;  // events fire when time moves forwards
    }
    const double length = state.length;
    double a = from / length;
    const double b = to / length;
    if (!state.loop) {
        for (const AnimationEvent& e : state.events) {
            const double t = e.normalizedTime;
            if ((t > a || (includeStart && t >= a)) && t <= b) {
                Dispatch(state, e);
            }
        }
        return;
    }
    // Written as a negation so that NaN is turned away too; it must come before the casts to int64
    // below, which are undefined for such values.
    if (!(std::fabs(a) < kMaxPassCount && std::fabs(b) < kMaxPassCount)) {
        return;
    }
    if (b - a > kMaxPassesPerUpdate) {
        // With a = 0 and b = 100 only the events after 36 fire. The moved start is not where the
        // state began, so it is not included.
        a = b - kMaxPassesPerUpdate;
        includeStart = false;
    }
    const auto firstPass = static_cast<std::int64_t>(std::floor(a));
    const auto lastPass = static_cast<std::int64_t>(std::floor(b));
    // Each event is tested once per pass touched. In a 2 s state going from 1.9 s to 2.1 s, a is
    // 0.95 and b is 1.05: pass 0 fires an event at 0.98, pass 1 one at 0 (t = 1.0).
    for (std::int64_t pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : state.events) {
            const double t = static_cast<double>(pass) + e.normalizedTime;
            if ((t > a || (includeStart && t >= a)) && t <= b) {
                Dispatch(state, e);
            }
        }
    }
}

void Animator::Dispatch(const AnimatorState& state, const AnimationEvent& e) {
    bool handled = false;
    // By index with the size read anew, because a handler may add or remove handlers. One added
    // here under the same name is called for this event too.
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        if (_handlers[i].name != e.functionName) {
            continue;
        }
        Component* owner = this;
        if (_handlers[i].owned) {
            owner = _handlers[i].owner.Get();
            if (owner == nullptr) {
                continue;  // its component is gone
            }
        }
        handled = true;
        // This copy keeps the function alive while it runs, even if it removes its own entry or
        // makes the vector reallocate.
        const std::shared_ptr<const EventHandler> call = _handlers[i].call;
        CallGuarded(*owner, "AnimationEvent", [&] { (*call)(e); });
    }
    // Waits until the loop is over, so that the clean-up itself shifts no entries under the index.
    std::erase_if(_handlers, [](const Handler& h) { return h.owned && !h.owner; });
    if (!handled && FirstReport(&e)) {
        ReportOnce("Animator on '" + GetGameObject().GetName() + "': event '" + e.functionName +
                   "' of state '" + state.name + "' has no handler");
    }
}

void Animator::OnEnable() {
    // Re-enabling does not resume where the animator stopped. Queued requests are untouched, so a
    // Play made while disabled is applied at the next Advance.
    ResetLayers();
    Engine::Current().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // At shutdown the engine or the system may be gone before this component, so both are looked
    // up without being taken for granted.
    if (Engine::Exists()) {
        if (AnimatorSystem* system = Engine::Current().FindSystem<AnimatorSystem>()) {
            system->Remove(*this);
        }
    }
}

}  // namespace engine
