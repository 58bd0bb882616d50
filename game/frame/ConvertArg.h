#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"

namespace game {

// The argument as a T if it is one; otherwise logs "{0} is different arg" naming the expected type
// (an absent argument counts as not being a T) and returns nullptr. Scene entries and dialogs use
// it.
template <class T, class Base>
std::shared_ptr<T> ConvertArgument(const std::shared_ptr<Base>& argument) {
    auto converted = std::dynamic_pointer_cast<T>(argument);
    if (!converted) {
        engine::Log::Error(
            engine::FormatPlaceholder("{0} is different arg", engine::ShortTypeName<T>()));
    }
    return converted;
}

}  // namespace game
