/*
 * Moves the loading bar and, once start-up has failed, swaps the loading parts for an error text
 * and lets Escape quit.
 */
#include "game/frame/LoadingManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingManager::UpdateProgress(float progress) {
    if (engine::RectTransform* bar = _progressRect.Get()) {
        // A progress of 0.25 scales the bar to a quarter of its full width; 1.5 would stretch it
        // past the end.
        bar->SetLocalScale({progress, 1.0f, 0.0f});
    }
}

}  // namespace game

namespace game {

void LoadingManager::ShowError(const std::string& message) {
    // Set before any reference is looked up, so Escape quits even if the error text is missing.
    _showingError = true;
    for (const engine::Ref<engine::GameObject>& part : _loadingParts) {
        if (engine::GameObject* object = part.Get()) {
            object->SetActive(false);
        }
    }
    if (engine::Text* text = _errorText.Get()) {
        text->SetText("The game cannot start:\n" + message + "\n\n" + QuitHint);
        text->GetGameObject().SetActive(true);
    }
}

void LoadingManager::Update() {
    if (_showingError && engine::Input::GetKeyDown(engine::Key::Escape)) {
        engine::Application::Quit();
    }
}

}  // namespace game
