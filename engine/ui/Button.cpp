/*
 * Forwards clicks to the listeners of a button that is interactable and active, and switches its
 * pressed look on and off. ShowPressed is the one place that changes that look; the setters and
 * OnDisable use it to restore the normal look first. ClickSubscription holds one listener id and
 * removes that listener when disposed.
 */
#include "engine/ui/Button.h"

#include "engine/core/Guarded.h"
#include "engine/ui/RectTransform.h"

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
    // Releases with the old image still set; otherwise a held button could store its pressed
    // sprite as the normal one.
    ShowPressed(false);
    _swapImage = image;
    _normalSprite = image.GetSprite();
    _pressedSprite = std::move(pressed);
}

void Button::SetPressedFace(RectTransform& face, Vector2 shift) {
    ShowPressed(false);
    _face = face;
    _faceShift = shift;
}

void Button::OnDisable() {
    ShowPressed(false);
}

void Button::ShowPressed(bool pressed) {
    const bool was = _pressed;
    _pressed = pressed && _interactable;
    if (Image* image = _swapImage.Get(); image != nullptr && _pressedSprite) {
        image->SetSprite(_pressed ? _pressedSprite : _normalSprite);
    }
    // The shift is relative, so it is applied only on a change; repeated calls would move the face
    // further each time.
    if (RectTransform* face = _face.Get(); face != nullptr && was != _pressed) {
        face->SetAnchoredPosition(face->GetAnchoredPosition() +
                                  (_pressed ? _faceShift : -_faceShift));
    }
}

ClickSubscription::ClickSubscription(Button& button, std::function<void()> onClick)
    : _button(button), _id(button.OnClick().AddListener(std::move(onClick))) {}

ClickSubscription::ClickSubscription(ClickSubscription&& other) noexcept
    : _button(other._button), _id(other._id) {
    // An emptied source removes nothing in its destructor, so the listener lives on under the new
    // owner.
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
