#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/UiEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A clickable UI object: a press and release over it (on its raycast target graphics) invokes
// the click listeners, unless the button is not interactable. With a pressed sprite, its image
// shows that sprite from the press until the release.
class Button : public Component, public IPointerClickHandler {
public:
    using ClickEvent = UiEvent<>;

    ClickEvent& OnClick() { return _onClick; }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // A click as if from the pointer (interactable and active only).
    void Press();

    // `image` shows `pressed` while the button is held down, and its own sprite otherwise.
    void SetPressedSprite(Image& image, std::shared_ptr<Sprite> pressed);
    const std::shared_ptr<Sprite>& GetPressedSprite() const { return _pressedSprite; }
    // `face` (what sits on the plate: a label, an icon) moves by `shift` while the button is held
    // down, as the pressed picture's face sits lower on its lip.
    void SetPressedFace(RectTransform& face, Vector2 shift);
    bool IsPressed() const { return _pressed; }
    // Called by the UI system when a press on this button begins and when it ends (released,
    // dragged away or cut short). It takes no part in event routing, so a button inside a scroll
    // view still lets the view hear the press.
    void ShowPressed(bool pressed);

    void OnPointerClick(const PointerEventData& data) override;
    // Lets go of the pressed look (a press cut short never leaves it stuck).
    void OnDisable() override;

private:
    ClickEvent _onClick;
    bool _interactable = true;
    bool _pressed = false;
    Ref<Image> _swapImage;
    std::shared_ptr<Sprite> _normalSprite;
    std::shared_ptr<Sprite> _pressedSprite;
    Ref<RectTransform> _face;
    Vector2 _faceShift;
};

// A subscription to a button's click stream; it ends when this object is destroyed or
// Dispose() is called, and is harmless once the button is gone.
class ClickSubscription {
public:
    ClickSubscription() = default;
    ClickSubscription(Button& button, std::function<void()> onClick);
    ~ClickSubscription() { Dispose(); }
    ClickSubscription(ClickSubscription&& other) noexcept;
    ClickSubscription& operator=(ClickSubscription&& other) noexcept;
    ClickSubscription(const ClickSubscription&) = delete;
    ClickSubscription& operator=(const ClickSubscription&) = delete;
    void Dispose();

private:
    Ref<Button> _button;
    Button::ClickEvent::ListenerId _id = 0;
};

// The click stream of a button: subscribe to hear every click.
inline ClickSubscription SubscribeClicks(Button& button, std::function<void()> onClick) {
    return ClickSubscription(button, std::move(onClick));
}

}  // namespace engine
