/*
 * Numbers scenes from 1, leaving serial 0 to mean a load request.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : _buildIndex(buildIndex), _name(std::move(name)) {
    static std::uint64_t lastSerial = 0;
    _serial = ++lastSerial;
}

Scene::~Scene() = default;

}  // namespace engine
