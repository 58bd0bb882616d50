#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over the rectangle (a plain colour without a sprite). As a filled image it
// shows only the part given by the fill amount, growing horizontally from the fill origin.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillOrigin { Left, Right };

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1; NaN gives 0
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Draw(RenderBackend& backend) override;
    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;

private:
    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _fillAmount = 1.0f;
};

// A whole texture (a render texture, a video frame) over the rectangle; uvRect picks the part
// shown, in 0..1 of the texture from its bottom-left.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    void SetUvRect(float x, float y, float width, float height);

    void Draw(RenderBackend& backend) override;

private:
    std::shared_ptr<Texture> _texture;
    float _uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
