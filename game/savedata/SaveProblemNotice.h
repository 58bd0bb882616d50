#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A small notice that stays over every scene while progress cannot be saved (the data folder is
// unusable, the disk is full, another program holds the saved data): "Progress can't be saved:
// REASON". It follows the preference store's state each frame and hides when saving works.
class SaveProblemNotice : public engine::Component {
public:
    static constexpr const char* Format = "Progress can't be saved: {0}";

    void Update() override;

    // Scene content: the plate shown while there is a problem, and its label.
    engine::Ref<engine::GameObject> _plate;
    engine::Ref<engine::Text> _text;

private:
    std::string _shownReason;
    bool _shown = true;  // the plate's state until the first update
};

}  // namespace game
