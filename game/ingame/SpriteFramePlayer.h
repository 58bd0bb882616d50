#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Shows the frames of a sprite sheet on a renderer as its animator's clips call
// "SpriteFrameEvent" with a frame index (the effects' frame-by-frame pictures).
class SpriteFramePlayer : public engine::Component {
public:
    // Loads the sheet and listens to the animator's frame events.
    void Setup(engine::Animator& animator, engine::SpriteRenderer& renderer,
               std::string_view sheetPath);
    void SpriteFrameEvent(int index);

private:
    engine::Ref<engine::SpriteRenderer> _renderer;
    std::vector<std::shared_ptr<engine::Sprite>> _frames;
};

}  // namespace game
