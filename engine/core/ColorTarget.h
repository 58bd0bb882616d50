#pragma once

#include "engine/core/Vector.h"

namespace engine {

// Something with a colour that animations and fades may drive (sprite renderers, images, texts).
// Components implement it beside Component; GetComponent<ColorTarget>() finds them.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
