#include "engine/ui/Button.h"

#include "engine/core/Guarded.h"

namespace engine {

void Button::Press() {
    if (_interactable && IsActiveAndEnabled()) {
        CallGuarded(*this, "onClick", [&] { _onClick.Invoke(); });
    }
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    Press();
}

void Button::SetPressedSprite(Image& image, std::shared_ptr<Sprite> pressed) {
    ShowPressed(false);
    _swapImage = image;
    _normalSprite = image.GetSprite();
    _pressedSprite = std::move(pressed);
}

void Button::OnDisable() {
    ShowPressed(false);
}

void Button::ShowPressed(bool pressed) {
    _pressed = pressed && _interactable;
    if (Image* image = _swapImage.Get(); image != nullptr && _pressedSprite) {
        image->SetSprite(_pressed ? _pressedSprite : _normalSprite);
    }
}

ClickSubscription::ClickSubscription(Button& button, std::function<void()> onClick)
    : _button(button), _id(button.OnClick().AddListener(std::move(onClick))) {}

ClickSubscription::ClickSubscription(ClickSubscription&& other) noexcept
    : _button(other._button), _id(other._id) {
    other._button.Reset();
    other._id = 0;
}

ClickSubscription& ClickSubscription::operator=(ClickSubscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        _button = other._button;
        _id = other._id;
        other._button.Reset();
        other._id = 0;
    }
    return *this;
}

void ClickSubscription::Dispose() {
    if (Button* button = _button.Get(); button != nullptr && _id != 0) {
        button->OnClick().RemoveListener(_id);
    }
    _button.Reset();
    _id = 0;
}

}  // namespace engine
