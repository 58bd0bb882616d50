#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frame/ConvertArg.h"

namespace engine {
class Animator;
}

namespace game {

// Base of the objects passed to dialogs.
class DialogArgumentBase {
public:
    virtual ~DialogArgumentBase() = default;
    // Run by the dialogs that honour it when they close; may be empty.
    std::function<void()> CloseAction;

protected:
    explicit DialogArgumentBase(std::function<void()> closeAction)
        : CloseAction(std::move(closeAction)) {}
};

using DialogArgument = std::shared_ptr<DialogArgumentBase>;

// Base of all dialogs. DialogManager makes them from templates, initialises them with their
// argument, shows them and closes them.
class DialogBase : public engine::Component {
public:
    // Receives the argument right after the dialog was made.
    virtual void Initialize(DialogArgument argumentBase) = 0;
    // Plays the "Show" state of the dialog's animator, if it has one.
    void Show();
    // Run by DialogManager::Close before the dialog is destroyed.
    virtual void OnCloseEvent() = 0;

    // Scene content: the animator playing the show animation (may be empty).
    engine::Ref<engine::Animator> _animator;

protected:
    template <class T>
    static std::shared_ptr<T> ConvertArg(const DialogArgument& argumentBase) {
        return ConvertArgument<T>(argumentBase);
    }
};

}  // namespace game
