/*
 * Builds a canvas holding a banner strip and a full-screen ad panel, and keeps both for reuse once
 * made. Open pauses the game's sounds, starts the next clip or shows the still art, and calls
 * Update for the first state. The caller then passes the time left to Update, and Close stops the
 * clip and lets the sounds go on. Touches only reach the owner through _callbacks: pressing a
 * button here does not hide the panel. Outside Build the Refs are checked before they are used.
 */
#include "engine/host/LocalAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/RenderTexture.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

// Above every canvas of the game, the dialogs and the fade included.
constexpr int AdSortingOrder = 30000;
// The house ads' picture size (portrait, the reference layout's shape).
constexpr int ClipWidth = 720;
constexpr int ClipHeight = 1280;
// Caps the side FitTarget derives, for very long windows: 4000 by 1000 would ask for 1280 * 4000 /
// 1000 = 5120 and gets 4096.
constexpr long long MaxTargetSide = 4096;
const Color Night{0x1e / 255.0f, 0x21 / 255.0f, 0x40 / 255.0f, 1.0f};

// Create<RectTransform> gives the object that kind of transform, which is what makes the cast
// below valid. Anchors {0, 0} and {1, 1} with a zero size make the rect fill its parent.
RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    auto& object = GameObject::Create<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// With raycast false the picture lets touches through to what lies behind it.
Image& MakePicture(RectTransform& rect, const char* spritePath, bool raycast) {
    RegisterSpriteLoaders();
    auto& image = rect.GetGameObject().AddComponent<Image>();
    auto sprite = Resources::Load<Sprite>(spritePath);
    // The colour is chosen before the sprite is moved away on the next line. Without a sprite the
    // rect becomes a plain dark area, on which the white labels stay readable.
    image.SetColor(sprite ? Color::White() : Night);
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(raycast);
    return image;
}

// Labels do not take touches, so a press on a button's text lands on the button itself.
Text& MakeLabel(RectTransform& rect, const std::string& text, int size) {
    auto& label = rect.GetGameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetFontFace(FontFace::Display);
    label.SetColor(Color::White());
    label.SetOutline(Night, 2);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

// Anchor and pivot are both the parent's top right corner, so a negative position moves the button
// inwards: {-16, -16} leaves a gap of 16 to each edge. An empty label makes a button with its
// picture only.
Button& MakeButton(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                   const char* sprite, const std::string& label, std::function<void()> onClick) {
    RectTransform& rect = MakeRect(name, parent, {1, 1}, {1, 1}, {1, 1}, position, size);
    MakePicture(rect, sprite, true);
    if (!label.empty()) {
        MakeLabel(MakeRect("Label", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), label, 22);
    }
    auto& button = rect.GetGameObject().AddComponent<Button>();
    button.OnClick().AddListener([onClick = std::move(onClick)] {
        if (onClick) {
            onClick();
        }
    });
    return button;
}

}  // namespace

// Open and SetBannerShown both come here first; a live _root means everything is already made.
// Children made later lie over earlier ones, so the order of the blocks below is the drawing
// order.
void LocalAdScreen::Build() {
    if (_root) {
        return;
    }
    auto& root = GameObject::Create<RectTransform>("LocalAdScreen");
    SceneManager::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(AdSortingOrder);
    root.AddComponent<CanvasScaler>();
    _root = root;
    auto& rootRect = static_cast<RectTransform&>(root.GetTransform());

    // The banner: a strip along the bottom that does not take touches (the game's own buttons
    // near the bottom stay usable). Made first, so that a full-screen ad covers it.
    RectTransform& banner =
        MakeRect("AdBanner", rootRect, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 96});
    MakePicture(banner, "UI/Ad/banner_frame", false);
    RectTransform& bannerLogo =
        MakeRect("Logo", banner, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {150, 66});
    MakePicture(bannerLogo, "UI/Title/logo", false);
    // The text is 180 narrower than the banner and moved right by 80, so it starts at 90 + 80 =
    // 170, just past the logo, which ends at 12 + 150 = 162, and stops 10 short of the right edge.
    MakeLabel(MakeRect("Text", banner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {80, 0}, {-180, 0}),
              "New stages every week - climb on!", 20);
    _banner = banner.GetGameObject();
    _banner->SetActive(false);

    // The full-screen ad: a house-ad clip, or the game's own art with a headline when none plays;
    // the countdown and the buttons over it. The panel takes every touch so that nothing behind
    // it can be pressed while an ad is up.
    RectTransform& panel =
        MakeRect("AdPanel", rootRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    MakePicture(panel, "UI/Loading/background", true);
    // A press on the ad outside its buttons counts as a click on it. The callback is looked up at
    // the press, so SetCallbacks may be called after Build too.
    panel.GetGameObject().AddComponent<Button>().OnClick().AddListener([this] {
        if (_callbacks.click) {
            _callbacks.click();
        }
    });
    RectTransform& still = MakeRect("Still", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& logo =
        MakeRect("Logo", still, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {440, 192});
    MakePicture(logo, "UI/Title/logo", false);
    _headline = MakeLabel(
        MakeRect("Headline", still, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {500, 120}),
        "Sling, catch, climb!\nHow high can you go?", 30);
    _still = still.GetGameObject();

    RectTransform& video = MakeRect("AdVideo", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& surface = video.GetGameObject().AddComponent<RawImage>();
    // Touches on the clip must fall through to the panel's button, or they would not count as
    // clicks.
    surface.SetRaycastTarget(false);
    _surface = surface;
    _player = video.GetGameObject().AddComponent<VideoPlayer>();
    video.GetGameObject().SetActive(false);

    // A dim strip along the top holds the countdown and the buttons, readable over any clip.
    RectTransform& bar = MakeRect("AdBar", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 92});
    auto& barTint = bar.GetGameObject().AddComponent<Image>();
    barTint.SetColor({Night.r, Night.g, Night.b, 0.55f});
    barTint.SetRaycastTarget(false);
    _countdown = MakeLabel(
        MakeRect("Countdown", panel, {0, 1}, {0, 1}, {0, 1}, {20, -22}, {300, 48}), "", 24);
    _countdown->SetAlignment(TextAnchor::MiddleLeft);
    MakeLabel(MakeRect("AdLabel", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {300, 32}),
              "Advertisement", 18);
    // Close and skip share one corner, which works because Update never shows both. Both end in
    // the same callback, which is not told which of them was pressed.
    _closeButton =
        MakeButton("AdCloseButton", panel, {-16, -16}, {72, 72}, "UI/Button/button_close", "",
                   [this] {
                       if (_callbacks.close) {
                           _callbacks.close();
                       }
                   })
            .GetGameObject();
    _skipButton = MakeButton("AdSkipButton", panel, {-16, -16}, {150, 60},
                             "UI/Button/button_secondary", "Skip",
                             [this] {
                                 if (_callbacks.close) {
                                     _callbacks.close();
                                 }
                             })
                      .GetGameObject();
    _panel = panel.GetGameObject();
    _panel->SetActive(false);
}

// Lists just the sources that were playing, so one the game had paused itself stays paused after
// the ad. Open calls this before it starts the clip.
void LocalAdScreen::PauseGameSounds() {
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
        if (source->IsPlaying()) {
            source->Pause();
            _pausedSounds.emplace_back(*source);
        }
    }
}

void LocalAdScreen::ResumeGameSounds() {
    for (const Ref<AudioSource>& ref : _pausedSounds) {
        // A source may have been destroyed while the ad was up; its Ref then gives null and it is
        // passed over.
        if (AudioSource* source = ref.Get()) {
            source->UnPause();
        }
    }
    _pausedSounds.clear();
}

// The clip keeps its shape in any window: the texture takes the screen's shape around a clip's
// size, and the player fits the clip inside it with black bars on the long side.
void LocalAdScreen::FitTarget() {
    VideoPlayer* player = _player.Get();
    RawImage* surface = _surface.Get();
    if (player == nullptr || surface == nullptr) {
        return;
    }
    const long long sw = Screen::Width();
    const long long sh = Screen::Height();
    int width = ClipWidth;
    int height = ClipHeight;
    // Compares sw / sh with 720 / 1280 by cross-multiplying, so no fraction is lost. A 1920 by
    // 1080 window is wider and gets 1280 * 1920 / 1080 = 2275 by 1280; a 1080 by 2400 one gets 720
    // by 720 * 2400 / 1080 = 1600.
    if (sw * ClipHeight > sh * ClipWidth) {
        width = static_cast<int>(std::min<long long>(MaxTargetSide, ClipHeight * sw / sh));
    } else {
        height = static_cast<int>(std::min<long long>(MaxTargetSide, ClipWidth * sh / sw));
    }
    const auto& current = player->GetTargetTexture();
    // Update comes here on each call while a clip is set, so without this test it would make a new
    // texture every time.
    if (current && current->GetWidth() == width && current->GetHeight() == height) {
        return;
    }
    auto target = std::make_shared<RenderTexture>(width, height, 24, "house_ad_texture");
    // The player draws into the same texture the surface shows; both must be switched together.
    surface->SetTexture(target);
    player->SetTargetTexture(std::move(target));
}

double LocalAdScreen::Open(Kind kind, const std::string& /*placementName*/) {
    Build();
    _kind = kind;
    // If Open is called again before Close, the sounds already listed stay listed and will still
    // be resumed.
    if (_pausedSounds.empty()) {
        PauseGameSounds();
    }
    // Each Open takes the next clip in turn. A null clip selects the still art below and leaves
    // the length at 0, which is also what the caller gets back.
    std::shared_ptr<VideoClip> clip = _clips.Next();
    if (_headline) {
        _headline->SetText(kind == Kind::Rewarded
                               ? "Sling, catch, climb!\nHow high can you go?"
                               : "Five stages, eight climbers.\nCatch them all!");
    }
    if (_panel) {
        _panel->SetActive(true);
    }
    if (_still) {
        _still->SetActive(clip == nullptr);
    }
    double length = 0.0;
    if (VideoPlayer* player = _player.Get()) {
        player->GetGameObject().SetActive(clip != nullptr);
        if (clip) {
            FitTarget();
            // Read the length first: the next line moves the clip away.
            length = clip->GetLength();
            player->SetClip(std::move(clip));
            player->Play();
        }
    }
    // Sets the texts and buttons before the caller's first Update. For a rewarded ad of 15 seconds
    // that is "Reward in 15 s" with the skip button; for the other kind, "Close in 15 s" with no
    // button.
    Update(length, kind == Kind::Rewarded, false);
    return length;
}

// Sets everything from its arguments and _kind, so calls may come at any rate. A rewarded ad goes
// by rewardEarned alone; canClose matters only for the other kind.
void LocalAdScreen::Update(double remaining, bool canClose, bool rewardEarned) {
    if (!_panel) {
        return;
    }
    if (const VideoPlayer* player = _player.Get(); player != nullptr && player->GetClip()) {
        FitTarget();  // the window may change its shape while the clip plays
    }
    // Rounds up, so 4.2 shows as 5 and 0.3 as 1, and 0 appears only once the time has run out.
    const int seconds = static_cast<int>(std::ceil(remaining));
    const bool rewarded = _kind == Kind::Rewarded;
    if (_countdown) {
        std::string text;
        if (rewarded) {
            text = rewardEarned ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
        } else if (!canClose) {
            text = "Close in " + std::to_string(seconds) + " s";
        }
        _countdown->SetText(std::move(text));
    }
    if (_closeButton) {
        _closeButton->SetActive(rewarded ? rewardEarned : canClose);
    }
    if (_skipButton) {
        _skipButton->SetActive(rewarded && !rewardEarned);
    }
}

// Hides the panel but keeps its objects for the next Open, and leaves the banner as it is.
// Dropping the clip also stops Update from fitting the texture.
void LocalAdScreen::Close() {
    if (VideoPlayer* player = _player.Get()) {
        player->Stop();
        player->SetClip(nullptr);
    }
    ResumeGameSounds();
    if (_panel) {
        _panel->SetActive(false);
    }
}

void LocalAdScreen::SetBannerShown(bool shown) {
    // Hiding a banner that was never shown must not build the whole screen.
    if (shown) {
        Build();
    }
    if (_banner) {
        _banner->SetActive(shown);
    }
}

}  // namespace engine
