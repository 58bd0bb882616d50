/*
 * Loads a sheet's frames, shows the first at once and then swaps the renderer's sprite as
 * animation events name a frame.
 */
#include "game/ingame/SpriteFramePlayer.h"

#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void SpriteFramePlayer::Setup(engine::Animator& animator, engine::SpriteRenderer& renderer,
                              std::string_view sheetPath) {
    _renderer = renderer;
    _frames = engine::LoadSpriteFrames(sheetPath);
    if (!_frames.empty()) {
        renderer.SetSprite(_frames.front());
    }
    // The handler holds a Ref and tests it, so an event that arrives after this component is gone
    // does nothing.
    engine::Ref<SpriteFramePlayer> self = *this;
    animator.AddEventHandler("SpriteFrameEvent", *this, [self](const engine::AnimationEvent& e) {
        if (self) {
            self->SpriteFrameEvent(e.intParameter);
        }
    });
}

// An index past the sheet keeps the last frame shown: effects may have fewer frames than a clip.
void SpriteFramePlayer::SpriteFrameEvent(int index) {
    engine::SpriteRenderer* renderer = _renderer.Get();
    if (renderer == nullptr || index < 0 || _frames.empty()) {
        return;
    }
    // The early return must stay ahead of this: a negative index would turn huge in the cast, and
    // an empty list would make size() - 1 wrap around.
    const std::size_t i = std::min(static_cast<std::size_t>(index), _frames.size() - 1);
    renderer->SetSprite(_frames[i]);
}

}  // namespace game
