#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/frame/SceneTransitionBase.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AnimationCountText;
class HpGaugeController;
class NumberSpriteController;
class OneShotEffectController;
class TextButton;
class WaitClickButton;

// The development scene that shows the UI kit at work: each section drives one component in a
// loop, so that a few seconds of the scene (or a screenshot of it) show every one of them.
class UiGallery : public engine::Component {
public:
    // Fades in and starts the sections.
    void Begin();

    // Scene content.
    engine::Ref<NumberSpriteController> _hiddenZeros;
    engine::Ref<NumberSpriteController> _shownZeros;
    engine::Ref<AnimationCountText> _pointCount;
    std::string _syncKey;
    engine::Ref<engine::RectTransform> _syncGroup;
    engine::Ref<engine::Text> _syncStateText;
    engine::Ref<HpGaugeController> _hpGauge;
    engine::Ref<engine::Text> _hpText;
    engine::Ref<engine::RectTransform> _effectArea;
    std::vector<engine::Template<OneShotEffectController>> _effectTemplates;  // taken in turn
    engine::Ref<engine::GameObject> _banner;
    engine::Ref<WaitClickButton> _waitClick;
    engine::Ref<TextButton> _tapButton;

private:
    engine::Routine FadeInRoutine();
    engine::Routine NumberRoutine();
    engine::Routine CountRoutine();
    engine::Routine SyncRoutine();
    engine::Routine GaugeRoutine();
    engine::Routine EffectRoutine();
    engine::Routine BannerRoutine();
    engine::Routine ClickRoutine();
    void ShowHp(std::int64_t hp, std::int64_t maxHp);
};

// The gallery scene's entry: starts the gallery.
class UiGalleryTransition : public SceneTransitionBase {
public:
    void Initialize(SceneArgument argumentBase) override;
};

}  // namespace game
