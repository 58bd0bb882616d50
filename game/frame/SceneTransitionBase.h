#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/frame/ConvertArg.h"

namespace game {

// Base of the objects a scene load carries to the next scene's entry. All current loads pass none.
class SceneArgumentBase {
public:
    virtual ~SceneArgumentBase() = default;

protected:
    SceneArgumentBase() = default;
};

using SceneArgument = std::shared_ptr<SceneArgumentBase>;

// A scene's one entry component: the transition manager calls Initialize right after the scene has
// loaded, and the entry hands control to the scene's manager.
class SceneTransitionBase : public engine::Component {
public:
    virtual void Initialize(SceneArgument argumentBase) = 0;

protected:
    template <class T>
    static std::shared_ptr<T> ConvertArg(const SceneArgument& argumentBase) {
        return ConvertArgument<T>(argumentBase);
    }
};

}  // namespace game
