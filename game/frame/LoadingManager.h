#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Text;
}

namespace game {

// The loading bar shown while the set-up scene loads; it also shows why start-up stopped when the
// packaged data is broken.
class LoadingManager : public engine::Component {
public:
    // The bar's horizontal scale becomes `progress` (a fraction; nothing clamps it).
    void UpdateProgress(float progress);

    static constexpr const char* QuitHint = "Press Esc or close the window to quit";

    // Shows why start-up stopped and how to leave; from then on the back key quits the game.
    void ShowError(const std::string& message);
    bool IsShowingError() const { return _showingError; }
    void Update() override;

    // Scene content.
    engine::Ref<engine::RectTransform> _progressRect;
    engine::Ref<engine::Text> _errorText;
    // What says the game is loading (the label, the bar), hidden when start-up stops.
    std::vector<engine::Ref<engine::GameObject>> _loadingParts;

private:
    bool _showingError = false;
};

}  // namespace game
