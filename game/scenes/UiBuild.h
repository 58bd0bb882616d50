#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Small builders for the scene set-up: canvases, rectangles, images, labels and buttons with the
// placement written the way a layout is read (anchors, pivot, position, size in reference pixels).
namespace game::ui_build {

struct Placement {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100.0f, 100.0f};
};

// Fills the parent's rectangle.
inline Placement Stretch() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}
// A rectangle of `size` centred at `position` from the parent's centre.
inline Placement Centered(engine::Vector2 position, engine::Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

// A screen-space canvas (root object) scaled from the 540 x 960 reference.
engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder,
                           engine::Transform* parent = nullptr);
engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                const Placement& placement);
engine::Image& MakeImage(const std::string& name, engine::Transform& parent,
                         const Placement& placement, engine::Color color,
                         bool raycastTarget = false);
engine::Text& MakeText(const std::string& name, engine::Transform& parent,
                       const Placement& placement, const std::string& text, int fontSize,
                       engine::Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button: a coloured plate that takes clicks, with a centred label.
engine::Button& MakeButton(const std::string& name, engine::Transform& parent,
                           const Placement& placement, const std::string& label,
                           engine::Color plate);

}  // namespace game::ui_build
