#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/StringUtil.h"

namespace game {

// Base of every service component: Instance() finds the one live component of type T on demand.
// A second component of the same type removes itself when it is created (the first one found keeps
// the role); its game object and the object's other components stay.
template <class T>
class SingletonComponent : public engine::Component {
public:
    // The live instance, looked up again once the cached one is destroyed (for example with its
    // scene). Logs "Type : {0}" with T's name and returns nullptr when there is none.
    static T* Instance() {
        if (T* cached = _instance.Get()) {
            return cached;
        }
        _instance = engine::FindObjectOfType<T>();
        if (T* found = _instance.Get()) {
            return found;
        }
        engine::Log::Error(engine::FormatPlaceholder("Type : {0}", engine::ShortTypeName<T>()));
        return nullptr;
    }

    // The duplicate check. Services that need their own Awake call this one first.
    void Awake() override {
        if (Instance() != static_cast<T*>(this)) {
            engine::Destroy(*this);
        }
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace game
