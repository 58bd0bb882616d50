/*
 * Joins a component's run-time type, stripped of namespaces and template arguments, to its game
 * object's name.
 */
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::string LogContext::Name(const Component& component) {
    return ShortTypeName(typeid(component)) + " on '" + component.GetGameObject().GetName() + "'";
}

}  // namespace engine
