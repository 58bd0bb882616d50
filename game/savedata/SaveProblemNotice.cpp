/*
 * Compares the store's unsaved reason with the last one seen, so the label is rewritten only for a
 * new reason and the plate switched only when a problem begins or ends.
 */
#include "game/savedata/SaveProblemNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"

namespace game {

void SaveProblemNotice::Update() {
    const std::string reason = engine::PreferenceStore::UnsavedReason();
    const bool show = !reason.empty();
    if (show && reason != _shownReason) {
        if (engine::Text* text = _text.Get()) {
            text->SetText(engine::FormatPlaceholder(Format, reason));
        }
    }
    _shownReason = reason;
    // _shown starts true, so a first update without a problem hides the plate.
    if (show != _shown) {
        if (engine::GameObject* plate = _plate.Get()) {
            plate->SetActive(show);
        }
        _shown = show;
    }
}

}  // namespace game
