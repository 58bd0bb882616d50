#pragma once

#include <memory>
#include <string_view>

#include "game/ingame/StageData.h"

namespace engine {
class Transform;
}

namespace game {

class StagePointContorller;

// A stage file made into a template: instantiating it builds the walls and ledges ("Stage"), the
// safe areas ("SafePoint"), the stage points with their landing ("SuccessPoint") and hold
// ("GrabPoint") areas, the start marker and the scenery, under a parent.
class StageTemplate {
public:
    explicit StageTemplate(StageData data) : _data(std::move(data)) {}

    const StageData& Data() const { return _data; }
    // Builds the stage under `parent` (the scene root when null) as one batch; returns its root.
    engine::Transform& Instantiate(engine::Transform* parent) const;

private:
    StageData _data;
};

// The stage at a resource path ("Stage/Stage_001"), or nullptr after logging the file and the
// problem (a missing file, bad JSON, a field out of range with its index).
std::shared_ptr<const StageTemplate> LoadStageTemplate(std::string_view path);

}  // namespace game
