#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiBuild.h"

// The UI kit's pictures placed by the scene builders (docs/ART.md lists them). UI pictures are
// drawn at 2 picture pixels per reference pixel, so a picture's rectangle is half its pixel size.
namespace game::ui_build {

// The game's colours that the scene builders use for text and plates.
namespace palette {
inline constexpr engine::Color Ink{0.176f, 0.145f, 0.278f, 1.0f};
inline constexpr engine::Color Cream{1.0f, 0.969f, 0.91f, 1.0f};
}  // namespace palette

// The outline of display text, in reference pixels.
inline constexpr int DisplayOutline = 3;

// The sprite at `path` (below assets/, without extension); logs "picture {path} not found" and
// returns nullptr when there is none.
std::shared_ptr<engine::Sprite> LoadPicture(std::string_view path);
// A picture's size in reference pixels.
engine::Vector2 PictureSize(const engine::Sprite& sprite);

// A picture at its own size, centred on `position` from the anchor (the parent's centre unless
// given). A missing picture leaves a small cream plate (and the logged error), so the screen still
// shows where it belongs.
engine::Image& MakePicture(const std::string& name, engine::Transform& parent,
                           std::string_view path, engine::Vector2 position,
                           engine::Vector2 anchor = {0.5f, 0.5f});
// A picture stretched over `placement`.
engine::Image& MakeStretchedPicture(const std::string& name, engine::Transform& parent,
                                    std::string_view path, const Placement& placement);

// A label in the display face: white with the ink outline unless told otherwise.
engine::Text& MakeDisplayText(const std::string& name, engine::Transform& parent,
                              const Placement& placement, const std::string& text, int fontSize,
                              engine::Color color = engine::Color::White(),
                              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button of the kit ("primary", "secondary", "start", "close", "back", ...): the picture
// UI/Button/button_<kind> with its pressed twin, centred on `position`, with a display-face label
// on its face (ButtonFace), which goes down with the plate while the button is held.
engine::Button& MakePictureButton(const std::string& name, engine::Transform& parent,
                                  std::string_view kind, engine::Vector2 position,
                                  const std::string& label, int fontSize = 34);
// The face of a kit button: what sits on the plate (its label, an icon) goes under it.
engine::RectTransform& ButtonFace(engine::Button& button);

}  // namespace game::ui_build
