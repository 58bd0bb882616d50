/*
 * Pairs each pause with one resume: repeated focus losses send nothing more, and regaining focus
 * resumes even if RunInBackground changed meanwhile.
 */
#include "engine/core/FocusPause.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace engine {

void FocusPause::OnFocusChanged(bool focused) {
    if (!focused && !_paused && !Application::RunInBackground()) {
        _paused = true;
        Engine::Current().SendApplicationPause(true);
    } else if (focused && _paused) {
        _paused = false;
        Engine::Current().SendApplicationPause(false);
    }
}

}  // namespace engine
