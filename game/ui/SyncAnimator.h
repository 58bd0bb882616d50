#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/frame/SingletonComponent.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class SyncAnimatorElement;

// Groups of animators under string keys, switched to a state together at the same point of the
// animation, so that separately placed objects move in step. A registration is a snapshot of the
// elements found at that moment; register the key again to pick up new ones.
class SyncAnimator : public SingletonComponent<SyncAnimator> {
public:
    // Registers under `key` the animators of every element with that key on an active object in
    // the loaded scenes, replacing an earlier registration of the key.
    void AddElementList(const std::string& key);
    // The same, searching `transform` and everything below it, inactive objects included.
    void AddElementList(const std::string& key, engine::Transform& transform);
    // Drops the registration of `key` (a key that is not registered is ignored).
    void RemoveElementList(const std::string& key);
    // Plays `stateName` on `layerIndex` on every active and enabled animator of `key`, all from
    // the normalised time where the first of them stands now (0 when none is active). A key that
    // is not registered logs "{0} is not found" with the key, plays nothing and returns false.
    bool Play(const std::string& key, std::string_view stateName, int layerIndex = 0);

    // The animators registered under `key` (nullptr when it is not registered).
    const std::vector<engine::Ref<engine::Animator>>* FindElementList(const std::string& key) const;

private:
    void Register(const std::string& key, const std::vector<SyncAnimatorElement*>& candidates);

    std::unordered_map<std::string, std::vector<engine::Ref<engine::Animator>>> _animatorDictionary;
};

}  // namespace game
