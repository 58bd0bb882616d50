#include "game/scenes/UiGallery.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/FadeManager.h"
#include "game/ingame/HpGaugeController.h"
#include "game/ui/AnimationCountText.h"
#include "game/ui/NumberSpriteController.h"
#include "game/ui/OneShotEffectController.h"
#include "game/ui/SyncAnimator.h"
#include "game/ui/TextButton.h"
#include "game/ui/WaitClickButton.h"

namespace game {
namespace {

constexpr std::int64_t GaugeMaxHp = 1000;
const std::vector<int> GaugePercents{80, 60, 40, 20, 0};

}  // namespace

void UiGallery::Begin() {
    StartRoutine(FadeInRoutine());
    StartRoutine(NumberRoutine());
    StartRoutine(CountRoutine());
    StartRoutine(SyncRoutine());
    StartRoutine(GaugeRoutine());
    StartRoutine(EffectRoutine());
    StartRoutine(BannerRoutine());
    StartRoutine(ClickRoutine());
}

engine::Routine UiGallery::FadeInRoutine() {
    if (FadeManager* fade = FadeManager::Instance()) {
        co_await fade->PlayFadeAnimationRoutine(true, engine::Color::Black(), 1.0f);
    }
}

// One display hides the leading zeros, the other shows them; both step through values of every
// length, a zero inside them included.
engine::Routine UiGallery::NumberRoutine() {
    static constexpr std::array<int, 8> Values{0, 7, 42, 305, 1002, 2026, 9999, 80};
    for (std::size_t i = 0;; i = (i + 1) % Values.size()) {
        if (_hiddenZeros) {
            _hiddenZeros->SetNumberList(Values[i], false);
        }
        if (_shownZeros) {
            _shownZeros->SetNumberList(Values[i], true);
        }
        co_await engine::WaitForSeconds(0.6);
    }
}

// Counts up in leaps, now and then back down, each new count starting where the last one stood.
engine::Routine UiGallery::CountRoutine() {
    if (!_pointCount) {
        co_return;
    }
    _pointCount->Initialize(0);
    static constexpr std::array<std::int64_t, 4> Targets{1250, 4800, 3100, 12040};
    for (std::size_t i = 0;; i = (i + 1) % Targets.size()) {
        _pointCount->StartCountUp(Targets[i], 1.2f);
        co_await engine::WaitForSeconds(i == 1 ? 0.8 : 1.8);  // the third count cuts in mid-way
    }
}

// The members start out of step; every switch pulls them into step at the first one's phase.
engine::Routine UiGallery::SyncRoutine() {
    static constexpr std::array<const char*, 2> States{"Pulse", "Wobble"};
    co_await engine::WaitForSeconds(0.5);
    for (std::size_t i = 0;; i = (i + 1) % States.size()) {
        SyncAnimator* sync = SyncAnimator::Instance();
        if (sync == nullptr || !_syncGroup) {
            co_return;
        }
        sync->AddElementList(_syncKey, *_syncGroup);
        sync->Play(_syncKey, States[i]);
        if (_syncStateText) {
            _syncStateText->SetText(engine::FormatPlaceholder("in step: {0}", States[i]));
        }
        co_await engine::WaitForSeconds(2.0);
    }
}

void UiGallery::ShowHp(std::int64_t hp, std::int64_t maxHp) {
    if (_hpGauge) {
        _hpGauge->UpdateHpBar(hp);
    }
    if (_hpText) {
        _hpText->SetText("HP " + std::to_string(hp) + " / " + std::to_string(maxHp));
    }
}

// Drains the gauge with a heal part-way (the emptied segments stay empty), then starts over.
engine::Routine UiGallery::GaugeRoutine() {
    if (!_hpGauge) {
        co_return;
    }
    static constexpr std::array<std::int64_t, 9> Hits{90, 140, 60, 200, -250, 120, 180, 260, 300};
    for (;;) {
        _hpGauge->Initialize(GaugeMaxHp, GaugePercents);
        std::int64_t hp = GaugeMaxHp;
        ShowHp(hp, GaugeMaxHp);
        for (std::int64_t hit : Hits) {
            co_await engine::WaitForSeconds(0.45);
            hp = std::clamp<std::int64_t>(hp - hit, 0, GaugeMaxHp);
            ShowHp(hp, GaugeMaxHp);
        }
        co_await engine::WaitForSeconds(1.0);
    }
}

// An effect made for one showing, every few tenths of a second, somewhere along the area.
engine::Routine UiGallery::EffectRoutine() {
    for (std::size_t turn = 0;; ++turn) {
        if (_effectArea && !_effectTemplates.empty()) {
            const auto& effectTemplate = _effectTemplates[turn % _effectTemplates.size()];
            if (OneShotEffectController* effect = effectTemplate.Instantiate(_effectArea.Get())) {
                const float half = _effectArea->GetWidth() * 0.5f - 40.0f;
                auto& rect = static_cast<engine::RectTransform&>(effect->GetTransform());
                rect.SetAnchoredPosition({engine::Random::Range(-half, half), 0.0f});
                effect->Show();
            }
        }
        co_await engine::WaitForSeconds(0.2);
    }
}

// Switched on and off; its animation plays again from the start at every enable.
engine::Routine UiGallery::BannerRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(1.6);
        if (engine::GameObject* banner = _banner.Get()) {
            banner->SetActive(!banner->GetActiveSelf());
        }
    }
}

// Waits for the button again and again, and says on it how often it was tapped.
engine::Routine UiGallery::ClickRoutine() {
    if (!_waitClick) {
        co_return;
    }
    for (int taps = 1;; ++taps) {
        co_await _waitClick->WaitClick();
        if (_tapButton && _tapButton->Text) {
            _tapButton->Text->SetText("TAPPED " + std::to_string(taps));
        }
    }
}

void UiGalleryTransition::Initialize(SceneArgument) {
    if (auto* gallery = engine::FindObjectOfType<UiGallery>()) {
        gallery->Begin();
    }
}

}  // namespace game
