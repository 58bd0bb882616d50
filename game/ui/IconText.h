#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// A row of an icon and a label that sizes itself around them: the row's object carries a
// horizontal layout group and a content-size fitter, and every text or native-size change
// rebuilds its layout at once, so its size is right in the same frame.
class IconText : public engine::Component {
public:
    // The set-up of a new row: makes `row` a centred row (spacing 5) fitted to its contents, with
    // a 50 x 50 "IconImage" child and a fitted label child reading "9999" (pivot at its right
    // edge), rebuilds its layout and adds the IconText component.
    static IconText& SetUp(engine::RectTransform& row);

    // Finds the row, the first image and the first label on this object or below it, once.
    void Awake() override;

    // Changes the icon; the layout stays as it is until the next rebuild.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    // Sizes the icon to its sprite's pixel size and rebuilds the row at once.
    void SetNativeSize();
    // Changes the label and rebuilds the row at once.
    void SetText(const std::string& text);

    engine::Image* GetImage() const { return _image.Get(); }
    engine::Text* GetText() const { return _text.Get(); }

private:
    void RebuildLayout();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _text;
};

}  // namespace game
