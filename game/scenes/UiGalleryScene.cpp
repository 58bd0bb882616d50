/*
 * Builds the UI kit's demonstration scene: a column of cards on one canvas, with a component at
 * work on each. The objects are made and wired here but not driven; references to them go into the
 * public fields of a UiGallery component. UiGalleryTransition later finds that component by type
 * and calls Begin, whose routines loop over the fields. Names, list orders and counts set here
 * therefore have to agree with what those routines pass in.
 */
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/ingame/HpGaugeController.h"
#include "game/scenes/DevScenes.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"
#include "game/scenes/UiGallery.h"
#include "game/ui/AnimationCountText.h"
#include "game/ui/FrameSequence.h"
#include "game/ui/IconText.h"
#include "game/ui/NumberSpriteController.h"
#include "game/ui/OneShotEffectController.h"
#include "game/ui/PlayAnimationOnEnable.h"
#include "game/ui/SyncAnimatorElement.h"
#include "game/ui/TextButton.h"
#include "game/ui/WaitClickButton.h"

namespace game {
namespace {

using ui_build::Centered;
using ui_build::LoadPicture;
using ui_build::Placement;

const engine::Color Ink{0.16f, 0.13f, 0.27f, 1.0f};
const engine::Color Card{1.0f, 1.0f, 1.0f, 0.82f};
const engine::Color Caption{0.42f, 0.38f, 0.55f, 1.0f};
// Against the 540-wide reference this leaves 20 units free on either side of a card.
constexpr float CardWidth = 500.0f;

// A picture stretched over its placement (the kit's helper, with the arguments in this file's
// order).
engine::Image& MakePicture(const std::string& name, engine::Transform& parent,
                           const Placement& placement, const std::string& path) {
    return ui_build::MakeStretchedPicture(name, parent, path, placement);
}

// A light card with the name of what it shows in its top-left corner.
engine::RectTransform& MakeCard(const std::string& title, engine::Transform& parent, float y,
                                float height) {
    engine::Image& card =
        ui_build::MakeImage(title, parent, Centered({0, y}, {CardWidth, height}), Card);
    // Anchors and pivot all sit in the top-left corner, so {14, -6} is an inset from the left and
    // top edges. The width of 500 - 28 = 472 keeps the same 14 units free on the right.
    ui_build::MakeText("Caption", card.GetTransform(),
                       {{0, 1}, {0, 1}, {0, 1}, {14, -6}, {CardWidth - 28, 24}}, title, 17, Caption,
                       engine::TextAnchor::UpperLeft);
    return static_cast<engine::RectTransform&>(card.GetTransform());
}

// Makes a row of four digit cells, enough for the largest value NumberRoutine shows, 9999, and a
// note below it. `centre` is relative to the card, since row and note are both children of
// `parent`.
NumberSpriteController& MakeDigits(const std::string& name, engine::Transform& parent,
                                   engine::Vector2 centre, const std::string& note) {
    constexpr int Digits = 4;
    constexpr float Pitch = 42.0f;
    engine::RectTransform& row = ui_build::MakeRect(name, parent, Centered(centre, {170, 60}));
    auto& number = row.GetGameObject().AddComponent<NumberSpriteController>();
    // The pictures are added in rising order, so the list index equals the number on the picture.
    for (int v = 0; v <= 10; ++v) {  // the eleventh picture shows 10 in one cell
        number._numberSpriteList.push_back(LoadPicture("UI/Number/number_" + std::to_string(v)));
    }
    for (int i = 0; i < Digits; ++i) {
        // Centres the cells on the row: i = 0 to 3 gives x = -63, -21, 21 and 63. Cells 40 wide at
        // a pitch of 42 leave a gap of 2, and cell 0 is the leftmost.
        const float x = (static_cast<float>(i) - (Digits - 1) * 0.5f) * Pitch;
        engine::Image& digit = ui_build::MakeImage(
            "Digit" + std::to_string(i), row, Centered({x, 0}, {40, 56}), engine::Color::White());
        number._numImageList.emplace_back(digit);
    }
    // The note hangs on the card, not on the row, so it repeats the row's centre. For a centre of
    // y = 5 the row ends at -25 and the note, centred at -41, begins at -29.
    ui_build::MakeText("Note", parent, Centered({centre.x, centre.y - 46}, {200, 24}), note, 16,
                       Caption);
    return number;
}

// An effect from a sheet of the effect pictures, played as a flip book and removed after it.
engine::Template<OneShotEffectController> SheetEffectTemplate(const std::string& sheet,
                                                              float size) {
    constexpr float FrameSeconds = 0.08f;
    // The sheet is loaded once, here, and not at every showing. An empty result is logged and the
    // template is still made; its effects then have no frame images.
    auto frames = engine::LoadSpriteFrames(sheet);
    if (frames.empty()) {
        engine::Log::Error(sheet + ": picture not found");
    }
    // This must come before the lambda below, which moves `frames` into its capture and would
    // leave no count to read.
    auto controller = MakeFrameSequenceController(OneShotEffectController::ShowStateName,
                                                  static_cast<int>(frames.size()), FrameSeconds);
    // The lambda runs again for every showing, so it only reads its captured frames and
    // controller. It dereferences `parent`, so Instantiate needs a non-null one; EffectRoutine
    // checks its area first.
    return engine::Template<OneShotEffectController>([frames = std::move(frames), controller,
                                                      size](engine::Transform* parent) {
        engine::RectTransform& root =
            ui_build::MakeRect("Effect", *parent, Centered({0, 0}, {size, size}));
        auto& effect = root.GetGameObject().AddComponent<OneShotEffectController>();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            engine::Image& frame = ui_build::MakeImage(FrameChildName(static_cast<int>(i)), root,
                                                       ui_build::Stretch(), engine::Color::White());
            frame.SetSprite(frames[i]);
            // The frames lie stacked on the same rectangle, so only the first starts active;
            // otherwise they would all show at once.
            frame.GetGameObject().SetActive(i == 0);
        }
        auto& animator = root.GetGameObject().AddComponent<engine::Animator>();
        animator.SetController(controller);
        effect._mainAnimator = animator;
        return &effect;
    });
}

}  // namespace

// Cards are placed by centre and height with 10 units between neighbours: the first, at 335 with
// height 140, ends at 265, and the second, at 202.5 with height 105, starts at 255. Changing one
// height means moving the cards below it.
void BuildUiGalleryScene(engine::Scene&) {
    BuildMainCamera({0.47f, 0.74f, 0.93f, 1.0f});
    engine::Canvas& canvas = ui_build::MakeCanvas("GalleryCanvas", 0);
    engine::Transform& root = canvas.GetTransform();
    // The gallery object is a root of its own, outside the canvas. It carries the transition too,
    // which looks the gallery up by type and not through a reference.
    auto& galleryObject = engine::GameObject::Create("UiGallery");
    auto& gallery = galleryObject.AddComponent<UiGallery>();
    galleryObject.AddComponent<UiGalleryTransition>();

    ui_build::MakeText("Title", root, Centered({0, 440}, {500, 50}), "UI KIT", 38, Ink);

    // Digits: leading zeros hidden on the left, shown on the right.
    engine::RectTransform& numbers = MakeCard("NumberSpriteController", root, 335, 140);
    gallery._hiddenZeros = MakeDigits("HiddenZeros", numbers, {-125, 5}, "zeros hidden");
    gallery._shownZeros = MakeDigits("ShownZeros", numbers, {125, 5}, "zeros shown");

    // A coin row whose count runs up (and down) in leaps.
    engine::RectTransform& points = MakeCard("AnimationCountText + IconText", root, 202.5f, 105);
    engine::RectTransform& row =
        ui_build::MakeRect("PointRow", points, Centered({0, -8}, {10, 10}));
    IconText::SetUp(row);
    // Dereferenced without a check, so SetUp has to run first and leave a label, and an image for
    // the icon, on or below the row.
    engine::Text& pointText = *row.GetGameObject().GetComponentInChildren<engine::Text>();
    pointText.SetFontSize(40);
    pointText.SetColor(Ink);
    auto& count = pointText.GetGameObject().AddComponent<AnimationCountText>();
    count._text = pointText;
    gallery._pointCount = count;
    // The row finds its image and label only when the build ends, so the picture goes on directly.
    engine::Image& icon = *row.GetGameObject().GetComponentInChildren<engine::Image>();
    icon.SetSprite(LoadPicture("UI/Icon/icon_coin"));

    // Stars that start out of step and are switched together.
    engine::RectTransform& sync = MakeCard("SyncAnimator + SyncAnimatorElement", root, 80, 120);
    engine::RectTransform& stars = ui_build::MakeRect("Stars", sync, Centered({0, -2}, {460, 80}));
    // One key joins both sides: SyncRoutine registers the group and plays states under it, and
    // each star's element carries the same string.
    gallery._syncKey = "GalleryStars";
    gallery._syncGroup = stars;
    for (int i = 0; i < 4; ++i) {
        engine::Image& star =
            MakePicture("Star" + std::to_string(i), stars,
                        Centered({-150.0f + 100.0f * i, 0}, {60, 60}), "UI/Icon/icon_star");
        auto& animator = star.GetGameObject().AddComponent<engine::Animator>();
        animator.SetController("Anim/Pulse");
        // Offsets of 0, 0.23, 0.46 and 0.69 put the stars visibly out of step until SyncRoutine
        // first switches them, half a second after it starts.
        animator.Play("Pulse", 0, 0.23f * static_cast<float>(i));
        star.GetGameObject().AddComponent<SyncAnimatorElement>()._key = gallery._syncKey;
    }
    gallery._syncStateText = ui_build::MakeText("State", sync, Centered({0, -44}, {300, 22}),
                                                "out of step", 16, Caption);

    // A five-segment gauge: the right-hand segment holds the band nearest the maximum.
    engine::RectTransform& hp = MakeCard("HpGaugeController", root, -40, 100);
    engine::Image& frame =
        MakePicture("GaugeFrame", hp, Centered({0, 2}, {312, 51}), "UI/Gauge/gauge_frame");
    auto& gauge = frame.GetGameObject().AddComponent<HpGaugeController>();
    // Segment 0 is the rightmost, at x = 116, and the last is at -116. The list order follows
    // GaugePercents in UiGallery.cpp, which has five entries from 80 down to 0, so a change in the
    // number of segments has to be made in both places.
    for (int i = 0; i < 5; ++i) {
        engine::Image& segment =
            MakePicture("Segment" + std::to_string(i), frame.GetTransform(),
                        Centered({116.0f - 58.0f * i, 0}, {54, 33}), "UI/Gauge/gauge_segment");
        segment.SetType(engine::Image::Type::Filled);
        gauge._hpGaugeList.emplace_back(segment);
    }
    gallery._hpGauge = gauge;
    // Starts empty; ShowHp writes the text as soon as GaugeRoutine begins.
    gallery._hpText =
        ui_build::MakeText("HpText", hp, Centered({0, -34}, {300, 22}), "", 16, Caption);

    // Sparkles made for one showing each.
    engine::RectTransform& effects = MakeCard("OneShotEffectController", root, -147.5f, 95);
    // The width sets the spread of the effects: EffectRoutine takes 460 / 2 - 40 = 190 to either
    // side. The larger effect, 84 wide, then reaches 232 and stays inside the card's half-width of
    // 250.
    gallery._effectArea = ui_build::MakeRect("EffectArea", effects, Centered({0, -8}, {460, 70}));
    gallery._effectTemplates = {SheetEffectTemplate("Effect/just_star", 84),
                                SheetEffectTemplate("Effect/catch_sparkle", 70)};

    // A banner that plays its entrance every time it is switched on.
    engine::RectTransform& banner = MakeCard("PlayAnimationOnEnable", root, -270, 130);
    engine::Image& clear = MakePicture("ClearBanner", banner, Centered({0, -12}, {300, 102}),
                                       "UI/Banner/clear_banner");
    auto& onEnable = clear.GetGameObject().AddComponent<PlayAnimationOnEnable>();
    onEnable._stateName = "In";
    clear.GetGameObject().AddComponent<engine::Animator>().SetController("Anim/BannerIn");
    // BannerRoutine toggles this picture's object and not the card, so the caption stays visible.
    // The banner starts active, so the first toggle hides it.
    gallery._banner = clear.GetGameObject();

    // A labelled button that a routine waits on.
    engine::RectTransform& tap = MakeCard("WaitClickButton + TextButton", root, -395, 100);
    engine::Image& plate =
        MakePicture("TapButton", tap, Centered({0, -10}, {200, 62}), "UI/Button/button_primary");
    // Pictures from this file's MakePicture are not made click targets here, so the plate has to
    // be switched on by hand.
    plate.SetRaycastTarget(true);
    engine::Text& label = ui_build::MakeText("Label", plate.GetTransform(), ui_build::Stretch(),
                                             "TAP ME", 22, engine::Color::White());
    engine::GameObject& button = plate.GetGameObject();
    auto& textButton = button.AddComponent<TextButton>();
    textButton.Button = button.AddComponent<engine::Button>();
    textButton.Text = label;
    auto& waitClick = button.AddComponent<WaitClickButton>();
    // Copied from textButton.Button, which must be set by then. Sharing one button means the tap
    // that ends the wait lands on the same object whose label ClickRoutine changes to "TAPPED 1",
    // "TAPPED 2" and so on.
    waitClick._button = textButton.Button;
    gallery._waitClick = waitClick;
    gallery._tapButton = textButton;
}

}  // namespace game
