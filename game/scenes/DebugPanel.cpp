/*
 * Builds the developer panel and wires its buttons to the components that do the work.
 * BuildDebugPanel makes the canvas and its manager and, when the panel is to be kept, adds the log
 * window, the function rows, the frame timing and the corner switch. The log window comes before
 * the rows because the LOG row needs a handle to it. Panel and window both start inactive, while
 * the switch and the frame rate stay visible. Whether a panel is wanted is decided by a flag in
 * this file or by a setting.
 */
#include "game/scenes/DebugPanel.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ProcessState.h"
#include "engine/platform/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/debug/DebugFunctionBackTitle.h"
#include "game/debug/DebugFunctionColliderOutline.h"
#include "game/debug/DebugFunctionDebugLog.h"
#include "game/debug/DebugFunctionDeleteSaveData.h"
#include "game/debug/DebugFunctionManager.h"
#include "game/debug/DebugFunctionSwitchAdvertisingMode.h"
#include "game/debug/DebugFunctionTimeScale.h"
#include "game/debug/FpsDisplay.h"
#include "game/debug/FrameTimingGraph.h"
#include "game/debug/LogMessageNode.h"
#include "game/debug/LogMessageWindow.h"
#include "game/scenes/Pictures.h"
#include "game/scenes/UiBuild.h"
#include "game/ui/RecyclingScrollContent.h"

namespace game {
namespace {

using ui_build::Centered;
using ui_build::Placement;

using ui_build::palette::Ink;
const engine::Color Warning{1.0f, 0.55f, 0.6f, 1.0f};
// Above the fade cover and the ad network's own screens (its banner would hide the log window's
// buttons): a developer reaches the panel during a fade or an ad too.
constexpr int PanelSortingOrder = 31000;
// With its spacing a line takes 36 units, so the 22 visible lines that GenerateCount allows for
// fill 792. Changing the height or the spacing means working out that count again.
constexpr float LineHeight = 34.0f;
constexpr float LineSpacing = 2.0f;
constexpr int LineFontSize = 17;
constexpr int GenerateCount = 24;  // the lines visible at once in the list view, and two more

// A placement from the parent's top-left corner, pivoted at the rectangle's top-left.
Placement TopLeft(engine::Vector2 position, engine::Vector2 size) {
    // Offsets go up for positive y, so a place inside the parent needs a negative one: {8, -8} is
    // 8 to the right and 8 down from the corner.
    return {{0, 1}, {0, 1}, {0, 1}, position, size};
}

// A picture stretched over `placement`; a touchable one takes the touches that land on it.
engine::Image& Picture(const std::string& name, engine::Transform& parent, std::string_view path,
                       const Placement& placement, bool touchable = false) {
    engine::Image& image = ui_build::MakeStretchedPicture(name, parent, path, placement);
    image.SetRaycastTarget(touchable);
    return image;
}

// A button of the kit ("primary", "secondary", "close", "round") fitted to `placement`.
engine::Button& KitButton(const std::string& name, engine::Transform& parent, std::string_view kind,
                          const Placement& placement, const std::string& label, int fontSize) {
    engine::Button& button =
        ui_build::MakePictureButton(name, parent, kind, placement.position, label, fontSize);
    // MakePictureButton is given only a position, so the whole rectangle is set again from the
    // placement. The static_cast checks nothing and relies on the button having a RectTransform.
    auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
    rect.SetAnchors(placement.anchorMin, placement.anchorMax);
    rect.SetPivot(placement.pivot);
    rect.SetAnchoredPosition(placement.position);
    rect.SetSizeDelta(placement.size);
    return button;
}

// Binds a click to a member function of `target`. The listener holds a checked handle instead of
// the reference, so a click after the target is gone does nothing. Unlike ui_build::BindClick it
// adds no click sound.
template <class T, class F>
void OnClick(engine::Button& button, T& target, F handler) {
    engine::Ref<T> ref = target;
    button.OnClick().AddListener([ref, handler] {
        if (T* t = ref.Get()) {
            (t->*handler)();
        }
    });
}

// The factory runs each time the list needs another line, long after this function has returned,
// so the width is captured by value. Each line is a touchable plate with a label, and the node on
// the plate is what the list gets back.
engine::Template<ListItemBase> LogLineTemplate(float width) {
    return engine::Template<ListItemBase>([width](engine::Transform* parent) -> ListItemBase* {
        engine::Image& plate = ui_build::MakeImage(
            "LogLine", *parent, TopLeft({0, 0}, {width, LineHeight}), {1, 1, 1, 0.06f}, true);
        auto& node = plate.GetGameObject().AddComponent<LogMessageNode>();
        engine::Text& text = ui_build::MakeText(
            "Text", plate.GetTransform(), {{0, 0}, {1, 1}, {0, 0.5f}, {8, 0}, {-16, 0}}, "",
            LineFontSize, engine::Color::White(), engine::TextAnchor::MiddleLeft);
        // Lines have a fixed height, so a long message must stay on one row instead of wrapping
        // into the next.
        text.SetWrap(false);
        node._text = text;
        OnClick(plate.GetGameObject().AddComponent<engine::Button>(), node,
                &LogMessageNode::OnClickButton);
        return &node;
    });
}

// The log window: the list of lines with its back and reset buttons, and the stack-trace view.
LogMessageWindow& BuildLogWindow(engine::Transform& canvas, engine::CanvasScaler& scaler) {
    engine::RectTransform& windowRoot =
        ui_build::MakeRect("LogMessageWindow", canvas, ui_build::Stretch());
    auto& window = windowRoot.GetGameObject().AddComponent<LogMessageWindow>();
    // The component sits on the same object that it is given as _windowObject, so switching the
    // window off also switches off the object that carries it.
    window._canvasScaler = scaler;
    window._windowObject = windowRoot.GetGameObject();
    Picture("Filter", windowRoot, "UI/Dialog/filter", ui_build::Stretch(), true);
    const float width = scaler.GetReferenceResolution().x - LogMessageWindow::Spacing;

    // The frame is 156 shorter than the window and its centre is raised by 10, which leaves 68
    // free above and 88 below, where the buttons go.
    engine::Image& frame = ui_build::MakeImage(
        "Frame", windowRoot,
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-LogMessageWindow::Spacing + 8, -156}},
        {Ink.r, Ink.g, Ink.b, 0.92f}, true);

    // The list view.
    engine::RectTransform& list =
        ui_build::MakeRect("LogList", frame.GetTransform(), ui_build::Stretch());
    window._logListObject = list.GetGameObject();
    engine::Image& viewport = ui_build::MakeImage(
        "Viewport", list, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8}}, {0, 0, 0, 0.25f}, true);
    // Cuts off the lines that scroll past the viewport's edge; without it they would be drawn over
    // the frame and the buttons.
    viewport.GetGameObject().AddComponent<engine::RectMask2D>();
    // At the reference resolution the frame is width + 8 wide and the viewport 8 less, so the
    // viewport is exactly `width` wide and the lines are 8 narrower than it.
    engine::RectTransform& content =
        ui_build::MakeRect("Content", viewport.GetTransform(), TopLeft({0, 0}, {width - 8, 0}));
    auto& scroll = viewport.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    auto& lines = list.GetGameObject().AddComponent<RecyclingScrollContent>();
    lines._contentRoot = content;
    // Must agree with the size LogLineTemplate builds, width - 8 by LineHeight; otherwise the
    // spacing of the list and the plates drift apart.
    lines._itemSize = {width - 8, LineHeight};
    lines._spacing = LineSpacing;
    lines._padding = {0, 0, 4, 4};
    lines._generateCount = GenerateCount;
    lines._itemObject = LogLineTemplate(width - 8);
    window._recyclingScrollContent = lines;

    // The stack-trace view.
    engine::RectTransform& trace =
        ui_build::MakeRect("StackTrace", frame.GetTransform(), ui_build::Stretch());
    window._stackTraceObject = trace.GetGameObject();
    engine::Text& traceText =
        ui_build::MakeText("StackTraceText", trace, TopLeft({12, -12}, {width, 400}), "", 20,
                           engine::Color::White(), engine::TextAnchor::UpperLeft);
    window._stackTraceText = traceText;
    window._stackTraceRect = static_cast<engine::RectTransform&>(traceText.GetTransform());
    // The window begins with the list, so the trace view, which fills the same frame, has to start
    // switched off.
    trace.GetGameObject().SetActive(false);

    // Back, reset and close along the bottom.
    const Placement bottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 0}};
    // x is the button's centre measured from the middle of the window, and its lower edge sits 24
    // above the bottom. BACK covers -225 to -35, RESET -15 to 175 and the close button 184 to 256,
    // so a wider button needs the others moved.
    auto bottomAt = [&bottom](float x, engine::Vector2 size) {
        Placement p = bottom;
        p.position = {x, 24};
        p.size = size;
        return p;
    };
    OnClick(KitButton("BackButton", windowRoot, "secondary", bottomAt(-130, {190, 72}), "BACK", 26),
            window, &LogMessageWindow::OnClickBackButton);
    OnClick(KitButton("ResetButton", windowRoot, "primary", bottomAt(80, {190, 72}), "RESET", 26),
            window, &LogMessageWindow::OnClickResetButton);
    OnClick(KitButton("CloseButton", windowRoot, "close", bottomAt(220, {72, 72}), "", 0), window,
            &LogMessageWindow::Hide);
    windowRoot.GetGameObject().SetActive(false);
    return window;
}

engine::Button& PanelButton(const std::string& name, engine::Transform& parent, engine::Vector2 at,
                            std::string_view kind, const std::string& label) {
    return KitButton(name, parent, kind, Centered(at, {200, 70}), label, 22);
}

// A switch of the panel: a button with its caption on the left and its value ("ON" / "OFF") on
// the right.
struct Switch {
    // Plain references used only while the panel is being wired; the function component keeps its
    // own handle to the value label.
    engine::Button& button;
    engine::Text& value;
};

Switch SwitchButton(engine::Transform& parent, engine::Vector2 size, const std::string& caption) {
    engine::Button& button =
        KitButton("Button", parent, "secondary", Centered({0, 0}, size), "", 22);
    // A 200 wide switch gives the caption 1 - 90 / 200 = 0.55 of the face, and the 416 wide one
    // about 0.78. A width of 90 or less would leave the caption no room.
    const float captionShare = 1.0f - 90.0f / size.x;  // the value takes the last 90 pixels
    // Both sit on the plate's face, which goes down with it while the button is held.
    engine::RectTransform& face = ui_build::ButtonFace(button);
    ui_build::MakeDisplayText(
        "Caption", face, {{0, 0}, {captionShare, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, caption, 22);
    // The label starts empty; the caller hands it to the function component through _valueText,
    // and that component has to fill it.
    engine::Text& value = ui_build::MakeDisplayText(
        "Value", face, {{captionShare - 0.05f, 0}, {1, 1}, {0.5f, 0.5f}, {-8, 0}, {0, 0}}, "", 22);
    return {button, value};
}

// The function rows of the panel. Each function is a component on its row.
void BuildFunctions(engine::Transform& panel, LogMessageWindow& window) {
    // The paired rows form two columns centred at -108 and 108. At 200 wide they cover -208 to -8
    // and 8 to 208, together the 416 of the full-width outline switch.
    auto& back = ui_build::MakeRect("BackTitle", panel, Centered({-108, 260}, {200, 70}));
    auto& backFunction = back.GetGameObject().AddComponent<DebugFunctionBackTitle>();
    OnClick(PanelButton("Button", back, {0, 0}, "secondary", "TITLE"), backFunction,
            &DebugFunctionBackTitle::OnClickButton);

    auto& log = ui_build::MakeRect("DebugLog", panel, Centered({108, 260}, {200, 70}));
    auto& logFunction = log.GetGameObject().AddComponent<DebugFunctionDebugLog>();
    logFunction._logMessageWindow = window;
    OnClick(PanelButton("Button", log, {0, 0}, "secondary", "LOG"), logFunction,
            &DebugFunctionDebugLog::OnClick);

    auto& wipe = ui_build::MakeRect("DeleteSaveData", panel, Centered({-108, 170}, {200, 70}));
    auto& wipeFunction = wipe.GetGameObject().AddComponent<DebugFunctionDeleteSaveData>();
    engine::Button& first = PanelButton("FirstButton", wipe, {0, 0}, "primary", "DELETE SAVE");
    // The confirming button is the primary plate in the warning red.
    engine::Button& second = PanelButton("SecondButton", wipe, {0, 0}, "primary", "REALLY?");
    second.GetGameObject().GetComponent<engine::Image>()->SetColor(Warning);
    // Both buttons lie on the same spot, so the confirming one starts switched off; a first press
    // can then only reach DELETE SAVE.
    second.GetGameObject().SetActive(false);
    wipeFunction._firstButtonObject = first.GetGameObject();
    wipeFunction._secondButtonObject = second.GetGameObject();
    OnClick(first, wipeFunction, &DebugFunctionDeleteSaveData::OnClickFirst);
    OnClick(second, wipeFunction, &DebugFunctionDeleteSaveData::OnClickSecond);

    auto& ads = ui_build::MakeRect("AdvertisingMode", panel, Centered({108, 170}, {200, 70}));
    auto& adsFunction = ads.GetGameObject().AddComponent<DebugFunctionSwitchAdvertisingMode>();
    const Switch adsSwitch = SwitchButton(ads, {200, 70}, "ADS");
    OnClick(adsSwitch.button, adsFunction, &DebugFunctionSwitchAdvertisingMode::OnClick);
    adsFunction._valueText = adsSwitch.value;

    auto& outlines = ui_build::MakeRect("ColliderOutline", panel, Centered({0, 80}, {416, 70}));
    auto& outlineFunction = outlines.GetGameObject().AddComponent<DebugFunctionColliderOutline>();
    const Switch outlineSwitch = SwitchButton(outlines, {416, 70}, "COLLIDER OUTLINES");
    OnClick(outlineSwitch.button, outlineFunction, &DebugFunctionColliderOutline::OnClick);
    outlineFunction._valueText = outlineSwitch.value;

    auto& speed = ui_build::MakeRect("TimeScale", panel, Centered({0, -20}, {420, 90}));
    auto& speedFunction = speed.GetGameObject().AddComponent<DebugFunctionTimeScale>();
    ui_build::MakeText("Caption", speed, TopLeft({0, 0}, {200, 34}), "GAME SPEED", 20, Ink,
                       engine::TextAnchor::MiddleLeft);
    engine::Text& value =
        ui_build::MakeText("Value", speed, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {120, 34}}, "1", 22,
                           Ink, engine::TextAnchor::MiddleRight);
    engine::Image& track = Picture("Slider", speed, "UI/Loading/bar_frame",
                                   {{0, 0}, {0, 0}, {0, 0}, {0, 4}, {420, 40}}, true);
    // The area in which fill and handle move is smaller than the 420 by 40 track: 402 by 18, which
    // leaves 9 free at each end and 11 above and below.
    engine::RectTransform& fillArea = ui_build::MakeRect(
        "FillArea", track.GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-18, -22}});
    engine::Image& fill = Picture("Fill", fillArea, "UI/Loading/bar_fill",
                                  {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    // At 44 units the handle is a little taller than the track. It is a child of the fill area, so
    // it shares the fill's limits.
    engine::Image& handle = Picture("Handle", fillArea, "UI/Button/button_round",
                                    {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44}});
    auto& slider = track.GetGameObject().AddComponent<engine::Slider>();
    slider.SetFillRect(&static_cast<engine::RectTransform&>(fill.GetTransform()));
    slider.SetHandleRect(&static_cast<engine::RectTransform&>(handle.GetTransform()));
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(3.0f);
    // Begins at 1, the text the value label already shows, and without a notification, so building
    // the panel does not itself report a speed change.
    slider.SetValueWithoutNotify(1.0f);
    speedFunction._slider = slider;
    speedFunction._valueText = value;
    engine::Ref<DebugFunctionTimeScale> speedRef = speedFunction;
    // The new value is dropped because the handler takes no argument; the component has the slider
    // in _slider to read it from. The handle is tested first, in case the component is gone before
    // the slider.
    slider.OnValueChanged().AddListener([speedRef](float) {
        if (speedRef) {
            speedRef->OnValueChanged();
        }
    });
}

// The engine's frame timing: the chart of the last frames on a dark plate, a legend of the
// phases in their colours with their mean times, and the whole frame's.
void BuildFrameTiming(engine::Transform& panel) {
    constexpr float Width = 420.0f;
    auto& view = ui_build::MakeRect("FrameTiming", panel, Centered({0, -230}, {Width, 250}));
    ui_build::MakeText("Caption", view, TopLeft({0, 0}, {Width, 30}), "FRAME TIME (ms)", 20, Ink,
                       engine::TextAnchor::MiddleLeft);
    engine::Image& plate = ui_build::MakeImage("Plate", view, TopLeft({0, -32}, {Width, 104}),
                                               {Ink.r, Ink.g, Ink.b, 0.92f});
    engine::RectTransform& chart = ui_build::MakeRect(
        "Chart", plate.GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8}});
    auto& graph = chart.GetGameObject().AddComponent<FrameTimingGraph>();
    graph.SetColor(engine::Color::White());
    // The chart is only for looking at, so it does not take touches.
    graph.SetRaycastTarget(false);
    constexpr int Columns = 3;
    // Three columns of 140 units each.
    constexpr float Cell = Width / Columns;
    // Fills the legend row by row: phase 4 lands in column 1, row 1, at x 140 and y -166. The
    // first row starts 6 below the plate, which ends at -136. Three rows end at -214, just above
    // the total at -218, so more than nine phases would run into it.
    for (std::size_t p = 0; p < engine::kFramePhaseCount; ++p) {
        const auto column = static_cast<float>(p % Columns);
        const auto row = static_cast<float>(p / Columns);
        const engine::Vector2 at{column * Cell, -142.0f - 24.0f * row};
        // Lowering the 12 unit square by 6 centres it in its 24 unit row.
        ui_build::MakeImage("Swatch", view, TopLeft(at + engine::Vector2{0, -6}, {12, 12}),
                            FrameTimingGraph::PhaseColors[p]);
        engine::Text& label =
            ui_build::MakeText("Phase", view, TopLeft(at + engine::Vector2{18, 0}, {Cell - 18, 24}),
                               "", 14, Ink, engine::TextAnchor::MiddleLeft);
        label.SetWrap(false);
        // Colours and labels share the phase's index, so PhaseColors and _phaseTexts both need an
        // element for each of the kFramePhaseCount phases.
        graph._phaseTexts[p] = label;
    }
    graph._totalText = ui_build::MakeText("Total", view, TopLeft({0, -218}, {Width, 28}), "", 17,
                                          Ink, engine::TextAnchor::MiddleLeft);
}

bool g_debugPanelRequested = false;
// The constant exists for its initializer, which registers the reset when the program's statics
// are set up; its value is never read, hence the attribute. The reset puts the request back to
// false, so that it does not carry over.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessStateReset([] { g_debugPanelRequested = false; });

}  // namespace

void RequestDebugPanel(bool requested) {
    g_debugPanelRequested = requested;
}

// Either source is enough: RequestDebugPanel(false) does not override a setting that is on.
// BuildBootScene asks once while it builds, so a request has to be made before that.
bool DebugPanelWanted() {
    return g_debugPanelRequested || engine::Settings::GetBool("debug.panel", false);
}

void BuildDebugPanel(engine::Transform& parent, bool keep) {
    engine::Canvas& canvas = ui_build::MakeCanvas("DebugCanvas", PanelSortingOrder, &parent);
    auto& manager = canvas.GetGameObject().AddComponent<DebugFunctionManager>();
    // Set on both paths, before the early return, because the manager is added even when the panel
    // is not wanted and acts on this flag.
    manager._keepPanel = keep;
    if (!keep) {
        return;  // nothing below would outlive the manager's first call
    }
    engine::Transform& root = canvas.GetTransform();
    // Dereferenced without a test, so MakeCanvas has to put a CanvasScaler on the canvas object.
    // The log window takes its width from it.
    auto& scaler = *canvas.GetGameObject().GetComponent<engine::CanvasScaler>();

    engine::Image& panel =
        Picture("DebugRoot", root, "UI/Dialog/panel_large", Centered({0, 0}, {480, 760}), true);
    ui_build::MakeDisplayText("Title", panel.GetTransform(), Centered({0, 334}, {300, 40}), "DEBUG",
                              28);
    manager._debugRootObject = panel.GetGameObject();
    LogMessageWindow& window = BuildLogWindow(root, scaler);
    BuildFunctions(panel.GetTransform(), window);
    BuildFrameTiming(panel.GetTransform());
    // Switched off once everything is wired. The manager sits on the canvas and the corner button
    // beside the panel, so both stay active and can bring the panel back through _debugRootObject.
    panel.GetGameObject().SetActive(false);

    // The switch and the frame rate stay in the top-left corner over everything else.
    engine::Button& toggle =
        KitButton("SwitchButton", root, "round", TopLeft({8, -8}, {64, 64}), "", 0);
    Picture("Icon", ui_build::ButtonFace(toggle), "UI/Icon/icon_settings",
            Centered({0, -1}, {40, 40}));
    // The manager gets the button's own picture, not the icon, which is a separate image on the
    // button's face.
    manager._switchButtonImage = toggle.GetGameObject().GetComponent<engine::Image>();
    OnClick(toggle, manager, &DebugFunctionManager::OnClickSwitchButton);
    engine::Text& fps =
        ui_build::MakeDisplayText("FpsText", root, TopLeft({80, -20}, {140, 40}), "", 22,
                                  engine::Color::White(), engine::TextAnchor::MiddleLeft);
    // The component sits on the label it writes to, outside the panel, so the frame rate stays in
    // view while the panel is closed.
    fps.GetGameObject().AddComponent<FpsDisplay>()._fpsText = fps;
}

}  // namespace game
