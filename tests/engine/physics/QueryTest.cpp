// Rays, overlaps and shape casts against a small stage: a floor, a wall on layer 2, a trigger
// area, a floating ball and a capsule body (three fixtures, one collider).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;

constexpr float kSkin = 0.03f;  // casts stop within the solver's contact tolerance

class QueryTest : public testing_support::EngineTest {
protected:
    // Runs anew for each test, so changes to the stage do not carry over. The expected numbers
    // below come from these extents: floor top at y = 0.5, wall x 2.5 to 3.5 and y 1 to 3, area x
    // -4 to -2 and y 1 to 3, ball y 4.5 to 5.5, capsule x 5.75 to 6.25 and y 2.25 to 3.75.
    QueryTest() {
        Box("floor", {0, 0, 0}, {10, 1}).SetTag("Stage");
        GameObject& wall = Box("wall", {3, 2, 0}, {1, 2});
        wall.SetTag("Wall");
        // Filters take a bit mask, so this layer is selected by 1u << 2.
        wall.GetComponent<BoxCollider2D>()->SetLayer(2);
        Box("area", {-3, 2, 0}, {2, 2}, true).SetTag("SafePoint");
        GameObject& ball = GameObject::Create("ball");
        ball.GetTransform().SetPosition({0, 5, 0});
        ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        physics_test::FloatingBody(ball);
        GameObject& capsule = GameObject::Create("capsule");
        capsule.GetTransform().SetPosition({6, 3, 0});
        capsule.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1.5f});
        physics_test::FloatingBody(capsule);
    }

    static std::vector<std::string> Names(const std::vector<Ref<Collider2D>>& found) {
        std::vector<std::string> names;
        for (const Ref<Collider2D>& c : found) {
            names.push_back(c->GetGameObject().GetName());
        }
        // Sorted so that the comparisons do not depend on the order in which a query reports its
        // finds. Expected lists must be alphabetical too.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A miss gives an empty name, which lets the table of ray cases use "" for "nothing hit".
    static std::string Name(const RaycastHit2D& hit) {
        return hit ? hit.collider->GetGameObject().GetName() : "";
    }

    // Output list shared by the queries of a test. Each query replaces the contents, so the names
    // must be read before the next call.
    std::vector<Ref<Collider2D>> found;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderThatPassesTheFilter) {
    struct Case {
        const char* what;
        Vector2 origin;
        Vector2 direction;
        float distance;
        QueryFilter2D filter;
        const char* expected;
        Vector2 point;
        Vector2 normal;
    };
    const float inf = Physics2D::Infinity;
    // The refused inputs expect a plain miss. "Too short" ends at y = 6, above the ball's top at
    // 5.5. The layer 0 ray runs at y = 2, where the wall is filtered out and the capsule, starting
    // at 2.25, is passed underneath.
    const Case cases[] = {
        {"down onto the ball", {0, 10}, {0, -3}, inf, {}, "ball", {0, 5.5f}, {0, 1}},
        {"by tag, through the ball",
         {0, 10},
         {0, -1},
         inf,
         QueryFilter2D::WithTag("Stage"),
         "floor",
         {0, 0.5f},
         {0, 1}},
        {"into a trigger", {-6, 2}, {1, 0}, inf, {}, "area", {-4, 2}, {-1, 0}},
        {"past triggers, onto layer 2",
         {-6, 2},
         {1, 0},
         inf,
         QueryFilter2D{1u << 2, {}, false},
         "wall",
         {2.5f, 2},
         {-1, 0}},
        {"layer 0 only: nothing", {0, 2}, {1, 0}, inf, QueryFilter2D::OnLayers(1u), "", {}, {}},
        {"too short", {0, 10}, {0, -1}, 4.0f, {}, "", {}, {}},
        {"zero direction", {0, 10}, {0, 0}, inf, {}, "", {}, {}},
        {"not a number", {std::nanf(""), 10}, {0, -1}, inf, {}, "", {}, {}},
        {"negative distance", {0, 10}, {0, -1}, -1.0f, {}, "", {}, {}},
    };
    for (const Case& c : cases) {
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.filter);
        EXPECT_EQ(Name(hit), c.expected) << c.what;
        if (hit) {
            EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f) << c.what;
            EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f) << c.what;
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.what;
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.what;
            // Measured from origin to expected point, so it is in world units whatever the length
            // of the direction. The first case has a direction of length 3 and still expects 10 -
            // 5.5 = 4.5.
            const float length = std::hypot(c.point.x - c.origin.x, c.point.y - c.origin.y);
            EXPECT_NEAR(hit.distance, length, 1e-3f) << c.what;
        }
    }
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    std::vector<RaycastHit2D> hits;
    // Along y = 2.5: the area, the wall, and the capsule (its box and lower circle count once).
    EXPECT_EQ(Physics2D::RaycastAll({-10, 2.5f}, {1, 0}, 20.0f, hits), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(Name(hits[0]), "area");
    EXPECT_EQ(Name(hits[1]), "wall");
    EXPECT_EQ(Name(hits[2]), "capsule");
    // The ray meets the capsule at the height of its lower circle's centre, where the side is at x
    // = 5.75, so the distance from x = -10 is 15.75.
    EXPECT_NEAR(hits[2].distance, 15.75f, 1e-3f);
    EXPECT_LT(hits[0].fraction, hits[1].fraction);
    // Reuses the filled list with triggers left out: the area drops away, and wall and capsule
    // remain.
    EXPECT_EQ(Physics2D::RaycastAll({-10, 2.5f}, {1, 0}, 20.0f, hits,
                                    QueryFilter2D{QueryFilter2D::AllLayers, {}, false}),
              2);
}

TEST_F(QueryTest, OverlapsFindWhatContainsOrMeetsTheShape) {
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.2f}, found), 1);
    EXPECT_EQ(Names(found), std::vector<std::string>{"floor"});
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 2}, found), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 2}, found, {QueryFilter2D::AllLayers, {}, false}), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}, found), 0);

    // Both radii are 0.5, so the circles meet while their centres are less than 1 apart: 0.9 finds
    // the ball, 1.1 does not.
    EXPECT_EQ(Physics2D::OverlapCircle({0.9f, 5}, 0.5f, found), 1);
    EXPECT_EQ(Names(found), std::vector<std::string>{"ball"});
    EXPECT_EQ(Physics2D::OverlapCircle({1.1f, 5}, 0.5f, found), 0);

    // The box covers x from -4.5 to 7.5 and y from 1.4 to 4.6. That reaches 0.1 into the ball,
    // whose lowest point is at 4.5, and stays above the floor.
    EXPECT_EQ(Physics2D::OverlapBox({1.5f, 3}, {12, 3.2f}, 0.0f, found), 4);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"area", "ball", "capsule", "wall"}));
    EXPECT_EQ(
        Physics2D::OverlapBox({1.5f, 3}, {12, 3.2f}, 0.0f, found, QueryFilter2D::WithTag("Wall")),
        1);
    // A thin box turned upright reaches the ball above it; lying flat, it does not.
    EXPECT_EQ(Physics2D::OverlapBox({0, 3.5f}, {3, 0.2f}, 90.0f, found), 1);
    // Flat, the box ends at y = 3.6, short of the ball's lowest point at 4.5. Upright, its length
    // of 3 takes it up to y = 5.
    EXPECT_EQ(Physics2D::OverlapBox({0, 3.5f}, {3, 0.2f}, 0.0f, found), 0);

    // Puts an entry in the list first, so that finding it empty proves the refused query cleared
    // it.
    found.emplace_back(nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 5}, -1.0f, found), 0);
    EXPECT_TRUE(found.empty()) << "the list is cleared even when the query is refused";
    EXPECT_EQ(Physics2D::OverlapBox({0, 5}, {0, 1}, 0.0f, found), 0);
}

TEST_F(QueryTest, ShapeCastsStopAtTheFirstColliderInTheWay) {
    const RaycastHit2D ball = Physics2D::CircleCast({0, 10}, 0.5f, {0, -1});
    EXPECT_EQ(Name(ball), "ball");
    // The distance is how far the shape's centre travels: the centres end 1 apart, at y = 6, so
    // the circle moves 4 from y = 10. The reported point lies on the surface of the ball, at 5.5.
    EXPECT_NEAR(ball.distance, 4.0f, kSkin);
    EXPECT_NEAR(ball.point.y, 5.5f, kSkin);
    EXPECT_NEAR(ball.normal.y, 1.0f, 1e-3f);

    const RaycastHit2D capsule = Physics2D::BoxCast({6, 10}, {1, 1}, 0.0f, {0, -1});
    EXPECT_EQ(Name(capsule), "capsule");
    EXPECT_NEAR(capsule.distance, 10.0f - 0.5f - 3.75f, kSkin);
    EXPECT_NEAR(capsule.normal.y, 1.0f, 1e-3f);

    // Sideways into the wall, with the trigger area left out.
    const RaycastHit2D wall = Physics2D::BoxCast({-6, 2}, {1, 1}, 45.0f, {1, 0}, 20.0f,
                                                 {QueryFilter2D::AllLayers, {}, false});
    EXPECT_EQ(Name(wall), "wall");
    // Turned by 45 degrees, the unit box leads with a corner, sqrt(0.5) or about 0.707 from its
    // centre. The way from x = -6 to the wall at 2.5 is 8.5, so the centre moves about 7.793.
    EXPECT_NEAR(wall.distance, 2.5f - std::sqrt(0.5f) + 6.0f, kSkin);
    EXPECT_NEAR(wall.normal.x, -1.0f, 1e-3f);

    const RaycastHit2D inside = Physics2D::CircleCast({2, 0}, 0.2f, {1, 0}, 1.0f);
    EXPECT_EQ(Name(inside), "floor") << "a shape that starts in a collider hits it at once";
    EXPECT_EQ(inside.distance, 0.0f);
    // The ball is 4 away along this path, so a limit of 3 ends the cast before it. The next line
    // has no direction to move in and reports no hit either.
    EXPECT_FALSE(Physics2D::CircleCast({0, 10}, 0.5f, {0, -1}, 3.0f));
    EXPECT_FALSE(Physics2D::BoxCast({0, 10}, {1, 1}, 0.0f, {0, 0}));
}

TEST_F(QueryTest, QueriesSeeObjectsWhereTheyAreNowAndForgetDisabledOnes) {
    // Steps the world first, so the moves below change colliders that physics already knows. No
    // frame runs after this, so the queries themselves have to pick up the new positions.
    Frames(2);
    const QueryFilter2D walls = QueryFilter2D::OnLayers(1u << 2);
    const RaycastHit2D wallHit = Physics2D::Raycast({0, 2}, {1, 0}, Physics2D::Infinity, walls);
    ASSERT_EQ(Name(wallHit), "wall");
    GameObject& wall = wallHit.collider->GetGameObject();
    wall.GetTransform().SetPosition({1, 2, 0});  // a static collider moved by code, no step since
    // The wall is 1 wide and now centred at x = 1, so its near face is at 0.5.
    EXPECT_NEAR(Physics2D::Raycast({0, 2}, {1, 0}, Physics2D::Infinity, walls).point.x, 0.5f,
                1e-4f);

    const RaycastHit2D ballHit = Physics2D::Raycast({0, 10}, {0, -1});
    ASSERT_EQ(Name(ballHit), "ball");
    ballHit.collider->GetTransform().SetPosition({-8, 5, 0});  // a body teleported
    EXPECT_EQ(Physics2D::OverlapPoint({-8, 5}, found), 1);
    // The old place must be empty as well, which shows that the ball was moved and not found
    // twice.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}, found), 0);

    // The ray that has just hit the wall now finds nothing, again without a step in between.
    wall.SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 2}, {1, 0}, Physics2D::Infinity, walls));
}

}  // namespace
