/*
 * Builds UI objects in layers: MakeRect creates the object and copies a Placement into its
 * RectTransform, MakeImage and MakeText put one graphic on such a rectangle, and MakeButton puts a
 * label over an image. The functions return a reference to the component, so a caller can go on
 * setting it up or reach its object through GetGameObject.
 */
#include "game/scenes/UiBuild.h"

namespace game::ui_build {

engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    auto& object = engine::GameObject::Create<engine::RectTransform>(name, parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    // A root canvas, the default, takes just its order; one under a parent also asks to override
    // sorting.
    if (parent != nullptr) {
        canvas.SetOverrideSorting(true);
    }
    object.AddComponent<engine::CanvasScaler>();
    return canvas;
}

engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                const Placement& p) {
    auto& object = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    // The unchecked cast holds because Create was given RectTransform as the transform type on the
    // line above.
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchors(p.anchorMin, p.anchorMax);
    rect.SetPivot(p.pivot);
    rect.SetAnchoredPosition(p.position);
    rect.SetSizeDelta(p.size);
    return rect;
}

engine::Image& MakeImage(const std::string& name, engine::Transform& parent,
                         const Placement& placement, engine::Color color, bool raycastTarget) {
    auto& image = MakeRect(name, parent, placement).GetGameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

engine::Text& MakeText(const std::string& name, engine::Transform& parent,
                       const Placement& placement, const std::string& text, int fontSize,
                       engine::Color color, engine::TextAnchor alignment) {
    auto& label = MakeRect(name, parent, placement).GetGameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // A label takes no pointer hits, so on a button the plate beneath it stays the target.
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& MakeButton(const std::string& name, engine::Transform& parent,
                           const Placement& placement, const std::string& label,
                           engine::Color plate) {
    engine::Image& image = MakeImage(name, parent, placement, plate, true);
    MakeText("Label", image.GetTransform(), Stretch(), label, 30, engine::Color::White());
    return image.GetGameObject().AddComponent<engine::Button>();
}

}  // namespace game::ui_build
