#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// A frame-rate read-out: frames counted over an interval of real time (unaffected by the time
// scale), shown at the end of each interval. The first interval starts at start-up.
class FpsDisplay : public engine::Component {
public:
    void Update() override;

    // Scene content.
    engine::Ref<engine::Text> _fpsText;
    float _intervalTime = 0.5f;

private:
    int _flameCount = 0;
    float _previewTime = 0.0f;
};

}  // namespace game
