// The order of children and of a scene's roots through destruction, moves, reparenting and
// creation, checked against a plain list after every step; and walks of a list (activation,
// teardown) whose hooks move objects out of the list being walked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Deterministic choices, the same on every run.
class Choices {
public:
    std::size_t Below(std::size_t n) {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(_state >> 33) % n;
    }

private:
    std::uint64_t _state = 12345;
};

class SiblingOrderTest : public testing_support::EngineTest {
protected:
    // One owning list: a parent's children, or (parent nullptr) the roots of `scene`.
    Transform* parent = nullptr;
    engine::Scene* scene = nullptr;
    std::vector<GameObject*> model;  // what the list should hold, in order

    std::size_t Count() const {
        return parent != nullptr ? parent->GetChildCount() : scene->GetRootCount();
    }
    GameObject& At(std::size_t i) const {
        return parent != nullptr ? parent->GetChild(i).GetGameObject() : scene->GetRoot(i);
    }

    void ExpectOrder(const char* step) const {
        SCOPED_TRACE(step);
        ASSERT_EQ(Count(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(&At(i), model[i]) << "place " << i;
            ASSERT_EQ(model[i]->GetTransform().GetSiblingIndex(), i) << model[i]->GetName();
        }
        // Walks of the tree meet the list in the same order as the lookups.
        std::vector<GameObject*> walked;
        const auto note = [&](GameObject& o) {
            if (o.GetTransform().GetParent() == parent) {
                walked.push_back(&o);
            }
            return true;
        };
        if (parent != nullptr) {
            parent->GetGameObject().VisitTree(true, note);
        } else {
            scene->VisitObjects(true, note);
        }
        EXPECT_EQ(walked, model);
    }

    // An object this test made (others in the list are left alone).
    std::size_t PickMade(Choices& choose) const {
        std::size_t at = choose.Below(model.size());
        while (model[at]->GetName()[0] != 'o') {
            at = (at + 1) % model.size();
        }
        return at;
    }

    // Destroys, moves, reparents away and adds, in rounds: removals below and above the point
    // where the list squeezes out its holes, with lookups in between.
    void Churn(Transform& elsewhere) {
        Choices choose;
        int made = 0;
        const auto add = [&] {
            model.push_back(&GameObject::Create("o" + std::to_string(made++), parent));
        };
        for (int i = 0; i < 60; ++i) {
            add();
        }
        ExpectOrder("made");
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const std::size_t removals = round % 3 == 0 ? model.size() * 2 / 3 : 1 + round % 4;
            for (std::size_t k = 0; k < removals && model.size() > 10; ++k) {
                const std::size_t at = PickMade(choose);
                engine::Destroy(*model[at]);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
            Frame();
            ExpectOrder("after destroying");
            for (int k = 0; k < 3; ++k) {
                const std::size_t from = choose.Below(model.size());
                const std::size_t to = choose.Below(model.size() + 3);  // past the end: the last
                GameObject* moving = model[from];
                moving->GetTransform().SetSiblingIndex(to);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
                model.insert(
                    model.begin() + static_cast<std::ptrdiff_t>(std::min(to, model.size())),
                    moving);
            }
            ExpectOrder("after moving");
            const std::size_t away = PickMade(choose);
            model[away]->GetTransform().SetParent(&elsewhere);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(away));
            for (int k = 0; k < 6; ++k) {
                add();
            }
            model.front()->GetTransform().SetAsLastSibling();
            std::rotate(model.begin(), model.begin() + 1, model.end());
            ExpectOrder("after reparenting and adding");
        }
    }
};

TEST_F(SiblingOrderTest, ChildrenAndRootsKeepTheirOrderWhileObjectsComeAndGo) {
    {
        SCOPED_TRACE("children");
        GameObject& owner = GameObject::Create("parent");
        GameObject& elsewhere = GameObject::Create("elsewhere");
        parent = &owner.GetTransform();
        Churn(elsewhere.GetTransform());
        engine::Destroy(owner);
        engine::Destroy(elsewhere);
        Frame();
    }
    {
        SCOPED_TRACE("roots");
        GameObject& elsewhere = GameObject::Create("elsewhere");
        parent = nullptr;
        scene = elsewhere.GetScene();
        model.clear();
        for (std::size_t i = 0; i < scene->GetRootCount(); ++i) {
            model.push_back(&scene->GetRoot(i));
        }
        Churn(elsewhere.GetTransform());
    }
}

// Moves its own object to the root of the scene from a hook, and notes what the list it left
// looks like from inside the walk.
class Leaver : public engine::Component {
public:
    enum class When { OnEnable, OnDisable };
    explicit Leaver(When when) : _when(when) {}
    void OnEnable() override { LeaveIf(When::OnEnable); }
    void OnDisable() override { LeaveIf(When::OnDisable); }

    std::vector<std::string> seen;  // the names left in the old parent, by lookup

private:
    void LeaveIf(When when) {
        if (when != _when || !seen.empty()) {
            return;
        }
        Transform* parent = GetTransform().GetParent();
        GetTransform().SetParent(nullptr);
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
            seen.push_back(parent->GetChild(i).GetGameObject().GetName() + "@" +
                           std::to_string(parent->GetChild(i).GetSiblingIndex()));
        }
    }
    When _when;
};

class Counter : public engine::Component {
public:
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    int enabled = 0;
    int disabled = 0;
};

// A child that leaves its parent in the middle of the parent's walk must not make the walk skip
// the sibling after it.
TEST_F(SiblingOrderTest, AChildLeavingDuringItsParentsWalkSkipsNoSibling) {
    struct Case {
        const char* name;
        Leaver::When when;
    };
    const Case cases[] = {
        {"activation", Leaver::When::OnEnable},
        {"deactivation", Leaver::When::OnDisable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = GameObject::Create("parent");
        parent.SetActive(c.when != Leaver::When::OnEnable);
        GameObject& first = GameObject::Create("first", &parent.GetTransform());
        first.AddComponent<Leaver>(c.when);
        std::vector<Counter*> rest;
        for (const char* name : {"b", "c", "d"}) {
            rest.push_back(
                &GameObject::Create(name, &parent.GetTransform()).AddComponent<Counter>());
        }
        Frame();
        const bool activating = c.when == Leaver::When::OnEnable;
        parent.SetActive(activating);
        // Seen from inside the walk, the list it left is already whole again.
        const std::vector<std::string> expected = {"b@0", "c@1", "d@2"};
        EXPECT_EQ(first.GetComponent<Leaver>()->seen, expected);
        EXPECT_EQ(first.GetTransform().GetParent(), nullptr);
        EXPECT_TRUE(first.IsActiveInHierarchy());
        for (Counter* counter : rest) {
            const std::string& name = counter->GetGameObject().GetName();
            EXPECT_EQ(counter->GetGameObject().IsActiveInHierarchy(), activating) << name;
            EXPECT_EQ(activating ? counter->enabled : counter->disabled, 1) << name;
        }
        engine::Destroy(parent);
        engine::Destroy(first);
        Frame();
    }
}

// Notes, when destroyed, the children its parent still has, by lookup.
class SiblingReader : public engine::Component {
public:
    explicit SiblingReader(std::vector<std::string>& seen) : _seen(seen) {}
    void OnDestroy() override {
        const Transform* parent = GetTransform().GetParent();
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
            _seen.push_back(parent->GetChild(i).GetGameObject().GetName() + "@" +
                            std::to_string(parent->GetChild(i).GetSiblingIndex()));
        }
    }

private:
    std::vector<std::string>& _seen;
};

// One frame's destruction takes objects out of several lists, frees a list that already lost
// some (a parent destroyed after two of its children) and looks lists up half-way: every list
// stays in order throughout.
TEST_F(SiblingOrderTest, OneFramesDestructionKeepsEveryListItTouchesInOrder) {
    GameObject& before = GameObject::Create("before");
    GameObject& p = GameObject::Create("p");
    GameObject& q = GameObject::Create("q");
    GameObject& r = GameObject::Create("r");
    GameObject& after = GameObject::Create("after");
    std::vector<GameObject*> ps;
    std::vector<GameObject*> qs;
    for (int i = 0; i < 6; ++i) {
        ps.push_back(&GameObject::Create("p" + std::to_string(i), &p.GetTransform()));
        qs.push_back(&GameObject::Create("q" + std::to_string(i), &q.GetTransform()));
    }
    std::vector<std::string> seen;
    qs[5]->AddComponent<SiblingReader>(seen);
    Frame();
    for (GameObject* o : {ps[1], ps[3], &p, qs[0], &r, qs[2], qs[5]}) {
        engine::Destroy(*o);
    }
    Frame();
    const std::vector<std::string> halfway = {"q1@0", "q3@1", "q4@2", "q5@3"};
    EXPECT_EQ(seen, halfway);
    const std::vector<GameObject*> left = {qs[1], qs[3], qs[4]};
    ASSERT_EQ(q.GetTransform().GetChildCount(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(&q.GetTransform().GetChild(i).GetGameObject(), left[i]);
        EXPECT_EQ(left[i]->GetTransform().GetSiblingIndex(), i);
    }
    EXPECT_EQ(before.GetTransform().GetSiblingIndex() + 1, q.GetTransform().GetSiblingIndex());
    EXPECT_EQ(q.GetTransform().GetSiblingIndex() + 1, after.GetTransform().GetSiblingIndex());
    engine::Scene* scene = q.GetScene();
    EXPECT_EQ(&scene->GetRoot(scene->GetRootCount() - 1), &after);
}

}  // namespace
