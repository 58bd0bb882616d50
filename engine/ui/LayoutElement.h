#pragma once

namespace engine {

// Something that tells layout groups and content-size fitters how big it would like to be, in
// the units of its canvas. A negative value means "no preference".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float GetPreferredWidth() const = 0;
    virtual float GetPreferredHeight() const = 0;
};

}  // namespace engine
