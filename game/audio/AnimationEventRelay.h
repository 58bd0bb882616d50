#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// Placed on an animated object: its clips' events "IntEvent", "FloatEvent", "StringEvent" hand
// their value to whoever subscribed, and "PlaySeEvent" plays the named effect at full volume.
class AnimationEventRelay : public engine::Component {
public:
    void Awake() override;

    void IntEvent(int value);
    void FloatEvent(float value);
    void StringEvent(const std::string& value);
    void PlaySeEvent(const std::string& clipName);

    std::function<void(int)> IntAction;
    std::function<void(float)> FloatAction;
    std::function<void(const std::string&)> StringAction;
};

}  // namespace game
