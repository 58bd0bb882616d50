#pragma once

#include "engine/core/Component.h"

namespace game {

// Stamps the quit time when the application quits. Pausing and resuming do nothing here.
class ApplicationManager : public engine::Component {
public:
    void OnApplicationQuit() override;
};

}  // namespace game
