/*
 * Loads the UI kit's pictures as sprites and turns them into images, display labels and buttons.
 * The picture functions all load through LoadPicture, which logs a failed load and returns null;
 * the placing code then carries on with a cream plate, so a missing asset doesn't stop a scene
 * from being built. MakePictureButton combines the others and puts a "Face" child on its plate,
 * which ButtonFace later finds by its place among the children.
 */
#include "game/scenes/Pictures.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game::ui_build {
namespace {

constexpr float PicturePixelsPerReferencePixel = 2.0f;
// Where a picture is missing: a plate in the kit's cream, so the layout still reads.
constexpr engine::Color MissingPicture = palette::Cream;
// How much lower a pressed plate's face sits: 7 picture pixels of its 10-pixel lip.
constexpr float PressedFaceDrop = 3.5f;

}  // namespace

std::shared_ptr<engine::Sprite> LoadPicture(std::string_view path) {
    engine::RegisterSpriteLoaders();
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) {
        engine::Log::Error("picture " + std::string(path) + " not found");
    }
    return sprite;
}

// Converts to float before dividing, so odd sizes keep their half: a picture 301 by 120 pixels
// gives 150.5 by 60.
engine::Vector2 PictureSize(const engine::Sprite& sprite) {
    return {static_cast<float>(sprite.GetRect().width) / PicturePixelsPerReferencePixel,
            static_cast<float>(sprite.GetRect().height) / PicturePixelsPerReferencePixel};
}

engine::Image& MakePicture(const std::string& name, engine::Transform& parent,
                           std::string_view path, engine::Vector2 position,
                           engine::Vector2 anchor) {
    auto sprite = LoadPicture(path);
    // Without a sprite there is no size to read, so a 64 by 64 square stands in. Size and tint are
    // both settled before the std::move below, which leaves the pointer empty.
    const engine::Vector2 size = sprite ? PictureSize(*sprite) : engine::Vector2{64, 64};
    engine::Image& image = MakeImage(name, parent, {anchor, anchor, {0.5f, 0.5f}, position, size},
                                     sprite ? engine::Color::White() : MissingPicture);
    image.SetSprite(std::move(sprite));
    return image;
}

engine::Image& MakeStretchedPicture(const std::string& name, engine::Transform& parent,
                                    std::string_view path, const Placement& placement) {
    // The caller's placement decides the rectangle here, so the picture's own size plays no part.
    auto sprite = LoadPicture(path);
    engine::Image& image =
        MakeImage(name, parent, placement, sprite ? engine::Color::White() : MissingPicture);
    image.SetSprite(std::move(sprite));
    return image;
}

engine::Text& MakeDisplayText(const std::string& name, engine::Transform& parent,
                              const Placement& placement, const std::string& text, int fontSize,
                              engine::Color color, engine::TextAnchor alignment) {
    engine::Text& label = MakeText(name, parent, placement, text, fontSize, color, alignment);
    label.SetFontFace(engine::FontFace::Display);
    label.SetOutline(palette::Ink, DisplayOutline);
    return label;
}

engine::Button& MakePictureButton(const std::string& name, engine::Transform& parent,
                                  std::string_view kind, engine::Vector2 position,
                                  const std::string& label, int fontSize) {
    const std::string path = "UI/Button/button_" + std::string(kind);
    engine::Image& plate = MakePicture(name, parent, path, position);
    plate.SetRaycastTarget(true);
    auto& button = plate.GetGameObject().AddComponent<engine::Button>();
    // The plate's face sits above its lip: what it carries is centred on the face.
    engine::RectTransform& face =
        MakeRect("Face", plate.GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 3}, {0, 0}});
    // The pressed twin is optional: for "primary" it is UI/Button/button_primary_pressed. If it
    // doesn't load, the error is logged and the button gets neither a pressed sprite nor a moving
    // face.
    if (auto pressed = LoadPicture(path + "_pressed")) {
        button.SetPressedSprite(plate, std::move(pressed));
        button.SetPressedFace(face, {0, -PressedFaceDrop});
    }
    // An empty label leaves the face bare, for a caller that puts an icon there through
    // ButtonFace.
    if (!label.empty()) {
        MakeDisplayText("Label", face, Stretch(), label, fontSize);
    }
    return button;
}

// Relies on the face being the plate's first child, as MakePictureButton leaves it. The cast is
// unchecked, so pass only buttons made there, and put nothing ahead of the face.
engine::RectTransform& ButtonFace(engine::Button& button) {
    return static_cast<engine::RectTransform&>(button.GetTransform().GetChild(0));
}

}  // namespace game::ui_build
