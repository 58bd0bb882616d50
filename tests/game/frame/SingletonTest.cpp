/*
 * Tests the singleton component base together with small helpers for random picks and for reading
 * and changing scene objects through a component. The singleton tests create components or load
 * scenes, run a frame so that pending work takes effect, and then ask Instance() what it finds.
 * The fixture supplies the engine, the frames and the log counts.
 */
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/frame/LinqExtensions.h"
#include "game/frame/SceneObjectExtensions.h"
#include "game/frame/SingletonComponent.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Passes itself as the template argument, so Instance() returns a ScoreService pointer without a
// cast.
class ScoreService : public game::SingletonComponent<ScoreService> {};
// A bystander component with no behaviour, used to show what survives a removal and to give the
// helpers something to act on.
class Other : public engine::Component {};

class SingletonTest : public testing_support::EngineTest {};

TEST_F(SingletonTest, DuplicateRemovesItselfButKeepsItsObject) {
    auto& first = GameObject::Create("first").AddComponent<ScoreService>();
    auto& second = GameObject::Create("second");
    second.AddComponent<Other>();
    // A Ref turns false once its target is destroyed, so it can still be tested after the frame,
    // when a plain reference would dangle.
    engine::Ref<ScoreService> duplicate = second.AddComponent<ScoreService>();
    Frame();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ScoreService::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<ScoreService>().size(), 1u);
    EXPECT_NE(second.GetComponent<Other>(), nullptr) << "the object and its other components stay";
}

TEST_F(SingletonTest, MissingInstanceIsLoggedOnEveryAccess) {
    EXPECT_EQ(ScoreService::Instance(), nullptr);
    EXPECT_EQ(ScoreService::Instance(), nullptr);
    // Two lookups give two entries, so the message is not limited to the first miss.
    EXPECT_EQ(CountLog("Type : ScoreService"), 2);
}

TEST_F(SingletonTest, InstanceIsFoundAgainInTheNextScene) {
    // Registers scenes S0 and S1, each building its own manager object with a ScoreService.
    for (int i = 0; i < 2; ++i) {
        engine::SceneManager::RegisterScene(i, "S" + std::to_string(i), [](engine::Scene&) {
            GameObject::Create("manager").AddComponent<ScoreService>();
        });
    }
    engine::SceneManager::LoadSceneAsync(0);
    Frame();
    ScoreService* inFirst = ScoreService::Instance();
    ASSERT_NE(inFirst, nullptr);
    // Held as a Ref because loading S1 destroys this component along with its scene.
    engine::Ref<ScoreService> firstRef = inFirst;
    engine::SceneManager::LoadSceneAsync(1);
    Frame();
    EXPECT_FALSE(firstRef);
    ScoreService* inSecond = ScoreService::Instance();
    ASSERT_NE(inSecond, nullptr);
    EXPECT_TRUE(inSecond->GetGameObject().GetScene()->GetName() == "S1");
    // Neither lookup missed, so the change of scene left no moment in which Instance() reported a
    // missing object.
    EXPECT_FALSE(HasLog("Type : ScoreService"));
}

TEST_F(SingletonTest, GetRandomPicksFromTheSequence) {
    const auto drawsBefore = engine::Random::DrawCount();
    // An empty sequence gives the element type's zero value: a null pointer here, 0 for int below.
    EXPECT_EQ(game::GetRandom(std::vector<Other*>{}), nullptr);
    EXPECT_EQ(game::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(engine::Random::DrawCount(), drawsBefore) << "an empty sequence draws nothing";
    // A list has no index operator, so the helper has to work on sequences without random access.
    EXPECT_EQ(game::GetRandom(std::list<int>{42}), 42);

    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        // Each element equals its own index, so the picked value serves directly as the counter's
        // slot. An even spread gives about 100 picks each, well above the bound of 50.
        ++seen[static_cast<std::size_t>(game::GetRandom(std::vector<int>{0, 1, 2}))];
    }
    for (int count : seen) {
        EXPECT_GT(count, 50) << "every element is picked, the last one included";
    }
}

TEST_F(SingletonTest, SceneObjectExtensions) {
    auto& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({1, 1, 0});
    auto& child = GameObject::Create("child", &parent.GetTransform());
    auto& c = child.AddComponent<Other>();
    game::SetPositionX(c, 5);
    game::SetPositionY(c, 6);
    game::SetPositionZ(c, 7);
    EXPECT_EQ(child.GetTransform().GetPosition(), engine::Vector3(5, 6, 7));
    game::SetLocalPositionX(c, 0);
    // The local x of 0 is added to the parent's x of 1, giving a world x of 1, while y and z keep
    // their values.
    EXPECT_EQ(child.GetTransform().GetPosition(), engine::Vector3(1, 6, 7));
    EXPECT_EQ(game::GetParent(c), &parent.GetTransform());
    // This object was created with a plain transform; the one below asks for a RectTransform.
    EXPECT_EQ(game::GetRectTransform(c), nullptr);
    auto& ui = GameObject::Create<engine::RectTransform>("ui").AddComponent<Other>();
    EXPECT_NE(game::GetRectTransform(ui), nullptr);

    parent.SetActive(false);
    EXPECT_TRUE(game::GetActiveSelf(c)) << "its own flag, not the hierarchy's";
    game::SetActive(c, false);
    EXPECT_FALSE(game::GetActiveSelf(c));
}

}  // namespace
