#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/frame/StartupOptions.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class ApplicationQuitDialog;
class ContinueDialog;
class ResultDialog;

// The start-up scenes and the services they keep for the whole run.
void BuildBootScene(engine::Scene& scene, const StartupChoice& choice);
// The notice shown over every scene while progress cannot be saved, under a kept object.
void BuildSaveProblemNotice(engine::Transform& parent);
void BuildLoadingScene(engine::Scene& scene);
void BuildSetupScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);
void BuildInGameScene(engine::Scene& scene);
void BuildResultScene(engine::Scene& scene);

// The ad manager, its unit controllers and its error notice, on the kept services object.
void BuildAdManager(engine::GameObject& services);

// The quit-confirmation dialog.
engine::Template<ApplicationQuitDialog> ApplicationQuitDialogTemplate();
// The dialogs that end a run.
engine::Template<ContinueDialog> ContinueDialogTemplate();
engine::Template<ResultDialog> ResultDialogTemplate();

// The main camera (named and tagged "MainCamera") clearing to `background` (every scene brings its
// own).
engine::Camera& BuildMainCamera(engine::Color background);

}  // namespace game
