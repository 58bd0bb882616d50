#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// The current state of one animator layer.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // StringToHash("<layer>.<state>")
    int shortNameHash = 0;  // StringToHash("<state>")
    // Passes through the clip: 0 at the start, 1 at the end of the first pass. It keeps growing
    // past 1, also for a state that does not loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass
    bool loop = false;
    float speed = 1.0f;  // the state's own speed (the animator's speed multiplies it)

    bool IsName(std::string_view name) const;
};

// Plays the states of an AnimatorController on its object: each frame (after Update and the
// routines) the current state of every layer advances by the frame's time times the speed, its
// tracks move the object and its children, and the clip events that the time passed call the
// handlers registered here under the event's name, in order (several per frame when a frame
// jumps over them). Enabling the animator starts every layer's default state from its beginning.
class Animator : public Component {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    static int StringToHash(std::string_view text) { return engine::StringToHash(text); }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads the controller at the resource path ("Anim/Fade"); logs and returns false when it is
    // missing or malformed (the animator then has no controller).
    bool SetController(std::string_view resourcePath);
    const AnimatorController* GetController() const { return _controller.get(); }

    // Asks for `state` on `layer` (-1: the first layer that has it), starting at
    // `normalizedTime`. The switch takes effect at the animator's next update. Without a time a
    // state that is already playing goes on where it is; other states start from 0. A time that
    // is not a finite number counts as no time.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);

    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed);
    // Advance with unscaled time (menus that animate while the game is paused).
    void SetUseUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
    bool GetUseUnscaledTime() const { return _unscaledTime; }

    int GetLayerCount() const;
    // The current state of `layer` (all zero without a controller or for a layer it lacks).
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const {
        return GetCurrentStateInfo(layer);
    }
    bool HasState(int layer, int stateHash) const;

    // Handlers of clip events by function name. With an owner the handler goes away with it.
    void AddEventHandler(std::string functionName, EventHandler handler);
    void AddEventHandler(std::string functionName, Component& owner, EventHandler handler);
    void RemoveEventHandlers(std::string_view functionName);

    // One update by `deltaTime` seconds (the animator system calls it once per frame).
    void Advance(float deltaTime);

    void OnEnable() final;
    void OnDisable() final;

private:
    struct LayerState {
        int state = -1;
        double time = 0.0;  // seconds since the state started (scaled by speed)
        bool fresh = true;  // the next update also fires events at the starting time
    };
    struct Request {
        int layer = -1;
        int stateHash = 0;
        float normalizedTime = kKeepTime;
        std::string name;  // for the message when the state is missing
    };
    struct Handler {
        std::string name;
        std::shared_ptr<const EventHandler> call;  // shared: a handler may add handlers
        Ref<Component> owner;
        bool owned = false;
    };

    void ResetLayers();
    void ApplyRequests();
    void ApplyTracks(const AnimatorState& state, double time);
    void FireEvents(const AnimatorState& state, double from, double to, bool includeStart);
    void Dispatch(const AnimatorState& state, const AnimationEvent& e);
    void Enqueue(int stateHash, int layer, float normalizedTime, std::string_view name);
    void ReportOnce(const std::string& message);
    // True the first time for `key` (a track or an event of the controller) since the controller
    // was set, so that a steady frame builds no messages.
    bool FirstReport(const void* key);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerState> _layers;
    // Requests since the last update: the first _requestCount slots, in call order (the last one
    // for a layer wins).
    static constexpr std::size_t kRequestSlots = 4;
    std::vector<Request> _requests;
    std::size_t _requestCount = 0;
    std::vector<Handler> _handlers;
    std::vector<std::string> _reported;  // problems already logged once
    std::vector<const void*> _reportedKeys;
    float _speed = 1.0f;
    bool _unscaledTime = false;
    bool _registered = false;
};

}  // namespace engine
