#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// The title's sound switch: a tap mutes or unmutes music and effects (saved by the audio manager
// for the next launch), and its icon shows the state.
class SoundToggleController : public engine::Component {
public:
    void Start() override;
    void OnClickButton();

    // Scene content: the icon and its two pictures.
    engine::Ref<engine::Image> _icon;
    std::shared_ptr<engine::Sprite> _soundOnSprite;
    std::shared_ptr<engine::Sprite> _soundOffSprite;

private:
    void ShowState();
};

}  // namespace game
