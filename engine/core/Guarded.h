#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// Calls one hook of a component the way the engine calls every hook: an exception escaping it is
// written to the log as an exception (naming the hook, the component type and the object) and
// the caller goes on. Engine systems use it for the callbacks they deliver.
template <class F>
void CallGuarded(Component& component, std::string_view hook, F&& call) {
    try {
        const LogContext context(hook, component);
        call();
    } catch (...) {
        Log::Exception(std::current_exception(),
                       std::string(hook) + " of " + LogContext::Name(component));
    }
}

}  // namespace engine
