#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A loaded scene: its build index, name and root objects in order.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int GetBuildIndex() const { return _buildIndex; }
    const std::string& GetName() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // True while the scene is being torn down (its objects get OnDisable / OnDestroy).
    bool IsUnloading() const { return _unloading; }
    std::size_t GetRootCount() const { return _roots.Count(); }
    GameObject& GetRoot(std::size_t index) const { return _roots.At(index); }

    template <class F>
    bool VisitObjects(bool includeInactive, F&& visit) const {
        return _roots.Each(
            [&](GameObject& root) { return root.VisitTree(includeInactive, visit); });
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneLoader;

    int _buildIndex;
    std::string _name;
    // Never reused within the process (a later scene may take a freed scene's address).
    std::uint64_t _serial;
    bool _loaded = false;
    bool _unloading = false;
    ObjectList _roots;
};

}  // namespace engine
