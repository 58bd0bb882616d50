#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/UiEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A clickable UI object: a press and release over it (on its raycast target graphics) invokes
// the click listeners, unless the button is not interactable.
class Button : public Component, public IPointerClickHandler {
public:
    using ClickEvent = UiEvent<>;

    ClickEvent& OnClick() { return _onClick; }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // A click as if from the pointer (interactable and active only).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;

private:
    ClickEvent _onClick;
    bool _interactable = true;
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
