/*
 * Exercises contact delivery between 2D colliders: which objects hear of an enter, stay or exit,
 * when it reaches them and in what order. A test builds a few boxes, gives one of them a body
 * where contacts are wanted, attaches a recording component, then alternates between changing the
 * scene and running frames. Recorded events are drained between phases, so an expectation covers
 * just what happened since the previous drain. Where the order inside a single step matters, a
 * second recorder keeps one list per fixed step instead of one running list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;
using physics_test::ContactLog;
using physics_test::FloatingBody;
using Events = std::vector<std::string>;

// Adds nothing to the base fixture; the name only groups the tests below.
class ContactTest : public testing_support::EngineTest {};

TEST_F(ContactTest, TriggerEnterExitAlsoOnDisableAndReEnterOnEnable) {
    // Sizes are full extents, so the area covers -1 to 1 on both axes. The mover is 0.5 wide: at x
    // = 5 it starts at 4.75, well clear, and at x = 0.5 it covers 0.25 to 0.75, fully inside.
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Box("mover", {5, 0, 0}, {0.5f, 0.5f});
    auto& moverLog = mover.AddComponent<ContactLog>();
    FloatingBody(mover);
    Frames(3);
    EXPECT_TRUE(areaLog.Take().empty());

    mover.GetTransform().SetPosition({0.5f, 0, 0});
    Frames(2);
    EXPECT_EQ(areaLog.Take(), Events{"TriggerEnter:mover"});
    EXPECT_EQ(moverLog.Take(), Events{"TriggerEnter:area"});
    Frames(3);
    EXPECT_TRUE(areaLog.Take().empty()) << "staying inside enters only once";
    EXPECT_GT(areaLog.stays, 0);

    // Disabling the mover's collider delivers the exit at once, to both sides.
    auto* moverBox = mover.GetComponent<BoxCollider2D>();
    // No frame runs between this call and the two checks after it, so the exits have to be
    // delivered from within SetEnabled rather than by the next physics step.
    moverBox->SetEnabled(false);
    EXPECT_EQ(areaLog.Take(), Events{"TriggerExit:mover"});
    EXPECT_EQ(moverLog.Take(), Events{"TriggerExit:area"});
    Frames(3);
    EXPECT_TRUE(areaLog.Take().empty()) << "a disabled collider has no contacts";

    // The mover still stands inside the area, so enabling it has to begin a fresh contact with its
    // own enter, although nothing has moved. Unlike the exit, the enter is checked after frames
    // have run.
    moverBox->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(areaLog.Take(), Events{"TriggerEnter:mover"});
    EXPECT_EQ(moverLog.Take(), Events{"TriggerEnter:area"});

    mover.GetTransform().SetPosition({5, 0, 0});
    Frames(2);
    EXPECT_EQ(areaLog.Take(), Events{"TriggerExit:mover"});
    EXPECT_EQ(moverLog.Take(), Events{"TriggerExit:area"});
}

// The log sits on the surviving side. It stores names as strings at the time of the callback, so
// the recorded text stays readable once the mover is gone.
TEST_F(ContactTest, DestroyingATouchingColliderDeliversTheExit) {
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Box("mover", {0, 0, 0}, {0.5f, 0.5f});
    FloatingBody(mover);
    Frames(2);
    EXPECT_EQ(areaLog.Take(), Events{"TriggerEnter:mover"});
    Destroy(mover);
    Frame();
    EXPECT_EQ(areaLog.Take(), Events{"TriggerExit:mover"});
    // Further frames show that the exit is not repeated for a collider that no longer exists.
    Frames(3);
    EXPECT_TRUE(areaLog.Take().empty());
}

TEST_F(ContactTest, UnloadingASceneTellsOnlyTheObjectsThatStay) {
    // A member function of a local struct cannot use the automatic variables of the enclosing
    // function, so the counter is static. A static outlives the test body, hence the explicit
    // reset for when the test is repeated in one process.
    static int exitsInScene = 0;
    exitsInScene = 0;
    struct ExitCounter : Component {
        void OnTriggerExit2D(Collider2D&) override { ++exitsInScene; }
    };
    // The keeper and the stage's area overlap but neither has a body, so they make no contact with
    // each other. The mover is therefore the one name that can appear in the keeper's log.
    GameObject& keeper = Box("keeper", {0, 0, 0}, {2, 2}, true);
    auto& keeperLog = keeper.AddComponent<ContactLog>();
    // Has to come before the first load, since the keeper and the reference to its log are used
    // after both scene changes.
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::RegisterScene(1, "stage", [](Scene&) {
        // Area and mover touch each other and leave together with the scene. Both carry the
        // counter, so an exit sent to either of them during the unload would make it non-zero.
        Box("area", {0, 0, 0}, {2, 2}, true).AddComponent<ExitCounter>();
        GameObject& mover = Box("mover", {0, 0, 0}, {0.5f, 0.5f});
        mover.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        mover.AddComponent<ExitCounter>();
    });
    SceneManager::RegisterScene(2, "empty", [](Scene&) {});
    SceneManager::LoadSceneAsync(1);
    // The load is asynchronous: these frames must cover both the scene coming up and a physics
    // step that finds the overlap.
    Frames(4);
    EXPECT_EQ(keeperLog.Take(), Events{"TriggerEnter:mover"});
    SceneManager::LoadSceneAsync(2);
    Frames(2);
    EXPECT_EQ(keeperLog.Take(), Events{"TriggerExit:mover"});
    EXPECT_EQ(exitsInScene, 0);
}

TEST_F(ContactTest, DeactivatingTheObjectDeliversTheExitToTheOtherSideOnly) {
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& areaLog = area.AddComponent<ContactLog>();
    GameObject& mover = Box("mover", {0, 0, 0}, {0.5f, 0.5f});
    auto& moverLog = mover.AddComponent<ContactLog>();
    FloatingBody(mover);
    Frames(2);
    // Drops the enter events from the setup, so that the checks below see just what the
    // deactivation causes.
    areaLog.Take();
    moverLog.Take();
    // As with disabling a collider, the exit is expected without a frame in between. The
    // difference is the receiver: disabling one collider leaves its object active and still
    // listening, while here the mover's whole object is inactive.
    mover.SetActive(false);
    EXPECT_EQ(areaLog.Take(), Events{"TriggerExit:mover"});
    EXPECT_TRUE(moverLog.Take().empty()) << "an inactive object receives nothing";
}

// All three boxes overlap around the origin, and they mix trigger with solid and trigger with
// trigger. What is lacking is a Rigidbody2D on any of them, and that alone keeps the log empty.
TEST_F(ContactTest, StaticCollidersAloneMakeNoContacts) {
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& log = area.AddComponent<ContactLog>();
    Box("wall", {0, 0, 0}, {1, 1});
    Box("otherArea", {0.5f, 0, 0}, {1, 1}, true);
    Frames(5);
    EXPECT_TRUE(log.Take().empty());
}

// The counterpart of the previous test: both colliders are triggers, and a body on one side is
// enough for the pair to report.
TEST_F(ContactTest, TwoTriggersReportWhenOneIsOnADynamicBody) {
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    auto& log = area.AddComponent<ContactLog>();
    GameObject& sensor = Box("sensor", {0, 0, 0}, {0.5f, 0.5f}, true);
    FloatingBody(sensor);
    Frames(2);
    EXPECT_EQ(log.Take(), Events{"TriggerEnter:sensor"});
}

TEST_F(ContactTest, CollisionRecordCarriesTheOtherColliderItsTagAndContactPoints) {
    GameObject& floor = Box("floor", {0, 0, 0}, {10, 1});
    floor.SetTag("Stage");
    // The floor's top is at y = 0.5 and the ball's radius is 0.5, so they meet when the centre
    // reaches y = 1, after a fall of 2 units from y = 3.
    GameObject& ball = GameObject::Create("ball");
    ball.GetTransform().SetPosition({0, 3, 0});
    ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    ball.AddComponent<Rigidbody2D>();
    auto& log = ball.AddComponent<ContactLog>();
    auto& floorLog = floor.AddComponent<ContactLog>();
    // Stops at the first event, so no later bounce or exit gets into the log. The bound of 120
    // frames makes a missing collision fail the assertion below instead of looping forever.
    for (int i = 0; i < 120 && log.events.empty(); ++i) {
        Frame();
    }
    ASSERT_EQ(log.Take(), Events{"CollisionEnter:floor"});
    // Take() empties the events but leaves the collisions, so the record is still there. The
    // reference points into a vector and stays valid because no further frame runs to append to
    // it.
    const Collision2D& c = log.collisions.front();
    EXPECT_EQ(c.GetTag(), "Stage");
    EXPECT_TRUE(c.CompareTag("Stage"));
    EXPECT_EQ(c.GetCollider(), floor.GetComponent<BoxCollider2D>());
    EXPECT_EQ(c.GetOwnCollider(), ball.GetComponent<CircleCollider2D>());
    ASSERT_GE(c.GetContactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.5f, 0.05f);
    // The normal depends on the receiver: it points from the other collider towards the object
    // that gets the callback. The ball reads +1 in y here, and the floor reads -1 for the same
    // contact below.
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_LT(c.GetRelativeVelocity().y, -1.0f) << "the ball was falling onto the floor";
    ASSERT_EQ(floorLog.Take(), Events{"CollisionEnter:ball"});
    // The tag in a record belongs to the other collider. The ball was never given one, so the
    // floor reads the default.
    EXPECT_EQ(floorLog.collisions.front().GetTag(), "Untagged");
    EXPECT_NEAR(floorLog.collisions.front().GetContact(0).normal.y, -1.0f, 1e-3f);
}

// A body with a child collider: the child joins the body, the callbacks go to the child's object
// and to the body's object, and a rotation of 180 about Y mirrors the child's place.
TEST_F(ContactTest, ChildCollidersJoinTheBodyAndFollowTheMirror) {
    GameObject& player = GameObject::Create("player");
    auto& rb = FloatingBody(player);
    auto& playerLog = player.AddComponent<ContactLog>();
    // With a parent the position is local. The player stands at the origin, so the hand starts at
    // world x = 1, exactly on the right point. It has no body of its own and attaches to the
    // player's.
    GameObject& hand = Box("hand", {1.0f, 0, 0}, {0.2f, 0.2f}, true, &player.GetTransform());
    auto& handLog = hand.AddComponent<ContactLog>();
    GameObject& right = Box("rightPoint", {1.0f, 0, 0}, {0.2f, 0.2f}, true);
    GameObject& left = Box("leftPoint", {-1.0f, 0, 0}, {0.2f, 0.2f}, true);
    (void)left;
    Frames(2);
    EXPECT_EQ(hand.GetComponent<BoxCollider2D>()->GetAttachedRigidbody(), &rb);
    EXPECT_EQ(handLog.Take(), Events{"TriggerEnter:rightPoint"});
    EXPECT_EQ(playerLog.Take(), Events{"TriggerEnter:rightPoint"});
    EXPECT_TRUE(
        hand.GetComponent<BoxCollider2D>()->IsTouching(*right.GetComponent<BoxCollider2D>()));

    // Local x = 1 turned by 180 degrees about Y lands at world x = -1, which takes the hand off
    // the right point and onto the left one.
    player.GetTransform().SetEulerAngles({0, 180, 0});
    Frames(2);
    // The comparison is sensitive to order: the enter for the new place is expected ahead of the
    // exit from the old one, in both logs.
    EXPECT_EQ(handLog.Take(), (Events{"TriggerEnter:leftPoint", "TriggerExit:rightPoint"}));
    EXPECT_EQ(playerLog.Take(), (Events{"TriggerEnter:leftPoint", "TriggerExit:rightPoint"}));

    // The body moves the compound as one: the hand goes along without a contact of its own.
    rb.SetVelocity({0, 5});
    // Hand and point are each 0.2 high, so the hand is clear after rising 0.2, which takes 0.04
    // seconds at 5 units per second. The remaining frames let any drift between hand and body show
    // up in the position checks.
    Frames(12);
    EXPECT_EQ(handLog.Take(), Events{"TriggerExit:leftPoint"});
    EXPECT_NEAR(hand.GetTransform().GetPosition().x, -1.0f, 1e-4f);
    EXPECT_NEAR(hand.GetTransform().GetPosition().y, player.GetTransform().GetPosition().y, 1e-4f);
}

TEST_F(ContactTest, MovingAChildColliderWithinItsBodyMovesItsShape) {
    GameObject& player = GameObject::Create("player");
    FloatingBody(player);
    GameObject& hand = Box("hand", {0, 0, 0}, {0.2f, 0.2f}, true, &player.GetTransform());
    auto& handLog = hand.AddComponent<ContactLog>();
    // Covers y from 1.75 to 2.25, so the hand at the origin, reaching up to 0.1, is clear of it
    // until its local position changes.
    Box("point", {0, 2, 0}, {0.5f, 0.5f}, true);
    Frames(2);
    EXPECT_TRUE(handLog.Take().empty());
    hand.GetTransform().SetLocalPosition({0, 2, 0});  // an animation reaching up
    Frames(2);
    EXPECT_EQ(handLog.Take(), Events{"TriggerEnter:point"});
    EXPECT_EQ(player.GetTransform().GetPosition(), Vector3(0, 0, 0)) << "the body stays put";
}

// Every trigger callback of each fixed step, stays included, as "<Hook>:<other object>".
class StepLog : public Component {
public:
    // One entry per fixed step, oldest first. A step without callbacks leaves an empty entry.
    std::vector<Events> steps;
    // Opens the list for the coming step. It has to run before that step's callbacks, because Add
    // writes to the last list and there is none until this has run once, or again after the steps
    // were cleared.
    void FixedUpdate() override { steps.emplace_back(); }
    void OnTriggerEnter2D(Collider2D& o) override { Add("Enter", o); }
    void OnTriggerStay2D(Collider2D& o) override { Add("Stay", o); }
    void OnTriggerExit2D(Collider2D& o) override { Add("Exit", o); }

private:
    void Add(const char* hook, Collider2D& o) {
        steps.back().push_back(std::string(hook) + ":" + o.GetGameObject().GetName());
    }
};

// The contacts of one step arrive newest first, a contact that begins touching taking its place
// among the older ones: here "near" was made before "late" but after "old", and its shapes meet
// the mover only after both others already touch it.
TEST_F(ContactTest, AStepsContactsComeNewestFirstWhereverOneBegins) {
    GameObject& mover = Box("mover", {0, 0, 0}, {1, 1});
    FloatingBody(mover);
    auto& log = mover.AddComponent<StepLog>();
    Box("old", {0, 0, 0}, {2, 2}, true);
    Frames(3);
    // The near box begins at x = 0.6 and the mover ends at 0.5, which leaves a gap of 0.1. Moving
    // the box to x = 0.9 later puts its edge at 0.4, an overlap of 0.1.
    GameObject& near = Box("near", {1.1f, 0, 0}, {1, 1}, true);  // bounding boxes overlap only
    Frames(3);
    Box("late", {0, 0.5f, 0}, {1, 1}, true);
    Frames(3);
    near.GetTransform().SetPosition({0.9f, 0, 0});
    Frames(3);
    // Finds the step by its content, since the test does not fix which of the frames above holds
    // the step where the contact begins.
    const auto step = std::find_if(log.steps.begin(), log.steps.end(), [](const Events& e) {
        return std::find(e.begin(), e.end(), "Enter:near") != e.end();
    });
    ASSERT_NE(step, log.steps.end());
    // Sorting by the moment of first touch would put "Enter:near" at the front. It stands in the
    // middle because its place comes from when the box was made.
    EXPECT_EQ(*step, (Events{"Stay:late", "Enter:near", "Stay:old"}));
}

// Several contacts that begin in one step keep the world's order among themselves and the older
// ones, with areas that come near but never touch between them ("above" among the new ones, the
// "below" ones between the new and the old): the mover, inside "old", moves to meet every "right".
TEST_F(ContactTest, ContactsBeginningTogetherKeepTheirPlacesAmongTheOlderOnes) {
    GameObject& mover = Box("mover", {0, 0, 0}, {1, 1});
    FloatingBody(mover);
    auto& log = mover.AddComponent<StepLog>();
    // The list is in creation order, which the expected order reverses. At the start the "right"
    // boxes begin at x = 0.6, 0.1 away from the mover, while the "above" and "below" boxes are
    // 0.15 away in y.
    const struct {
        const char* name;
        Vector3 position;
    } areas[] = {
        {"old", {0, 0, 0}},           {"below1", {-0.3f, -1.15f, 0}},
        {"below2", {0, -1.15f, 0}},   {"below3", {0.3f, -1.15f, 0}},
        {"right0", {1.1f, -0.3f, 0}}, {"right1", {1.1f, 0, 0}},
        {"above", {0.2f, 1.15f, 0}},  {"right2", {1.1f, 0.3f, 0}},
    };
    // The name is turned into a std::string for the comparison, since comparing two char pointers
    // would compare addresses. Just "old" gets the larger size, so that it holds the mover from
    // the start.
    for (const auto& area : areas) {
        // One at a time, so that each meets the mover in a step of its own.
        Box(area.name, area.position,
            std::string(area.name) == "old" ? Vector2{2, 2} : Vector2{1, 1}, true);
        Frames(2);
    }
    // Discards the steps of the setup, so both lookups below see only what follows the move.
    log.steps.clear();
    // The mover's right edge goes from 0.5 to 0.7, which is 0.1 past the edge of the "right"
    // boxes. Its y is unchanged, so the gaps to "above" and "below" remain.
    mover.GetTransform().SetPosition({0.2f, 0, 0});
    Frames(2);
    ASSERT_FALSE(log.steps.empty());
    // Once settled, the stays come in the same order as the enters in the step checked further
    // down. That step is looked up by name, because the last one holds just stays.
    EXPECT_EQ(log.steps.back(), (Events{"Stay:right2", "Stay:right1", "Stay:right0", "Stay:old"}));
    const auto step = std::find_if(log.steps.begin(), log.steps.end(), [](const Events& e) {
        return std::find(e.begin(), e.end(), "Enter:right0") != e.end();
    });
    ASSERT_NE(step, log.steps.end());
    EXPECT_EQ(*step, (Events{"Enter:right2", "Enter:right1", "Enter:right0", "Stay:old"}));
}

TEST_F(ContactTest, TurningAroundInsideAnAreaMakesNoSpuriousEvents) {
    GameObject& player = GameObject::Create("player");
    FloatingBody(player);
    // The offset of 0.1 makes the turn matter: the legs cover x from -0.05 to 0.25 and, mirrored,
    // from -0.25 to 0.05. Both ranges lie well inside the point's -1 to 1, so the contact must
    // carry on across the turn without an exit and a new enter.
    GameObject& legs = Box("legs", {0.1f, -0.5f, 0}, {0.3f, 0.2f}, true, &player.GetTransform());
    auto& legLog = legs.AddComponent<ContactLog>();
    Box("point", {0, -0.5f, 0}, {2, 1}, true);
    Frames(2);
    EXPECT_EQ(legLog.Take(), Events{"TriggerEnter:point"});
    player.GetTransform().SetEulerAngles({0, 180, 0});
    Frames(3);
    player.GetTransform().SetEulerAngles({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(legLog.Take().empty());
}

// The tags the climbing game relies on: solid "Stage" walls give collisions, the four kinds of
// areas give trigger enters and exits to the character's body, legs and hand.
TEST_F(ContactTest, StageTagsReachTheCharactersContactAreas) {
    Box("wall", {3, 0, 0}, {1, 10}).SetTag("Stage");
    Box("safe", {0, 0, 0}, {3, 3}, true).SetTag("SafePoint");
    Box("camera", {0, 0, 0}, {8, 8}, true).SetTag("CameraArea");
    // The two areas hang from a parent at (-2, 2), so success is centred at (-2, 2) and grab at
    // (-2, 1.2) in world space. The character's positions further down are derived from these.
    GameObject& point = GameObject::Create("point");
    point.GetTransform().SetPosition({-2.0f, 2.0f, 0});
    Box("success", {0, 0, 0}, {0.6f, 0.2f}, true, &point.GetTransform()).SetTag("SuccessPoint");
    Box("grab", {0, -0.8f, 0}, {0.3f, 0.3f}, true, &point.GetTransform()).SetTag("GrabPoint");

    GameObject& chara = GameObject::Create("chara");
    auto& rb = FloatingBody(chara);
    // Keeps the character upright after it hits the wall, so the offsets of legs and hand can
    // simply be added to its position.
    rb.SetFreezeRotation(true);
    GameObject& body = GameObject::Create("body", &chara.GetTransform());
    // The one solid collider of the character. Legs and hand are triggers, so it alone can give a
    // collision with the wall.
    body.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1.0f});
    auto& bodyLog = body.AddComponent<ContactLog>();
    auto& legLog = Box("legs", {0, -0.5f, 0}, {0.4f, 0.1f}, true, &chara.GetTransform())
                       .AddComponent<ContactLog>();
    auto& handLog = Box("hand", {0.3f, 0.6f, 0}, {0.1f, 0.1f}, true, &chara.GetTransform())
                        .AddComponent<ContactLog>();
    // Tests for membership alone, because several areas may be entered in the same frames and
    // their order does not matter here.
    auto has = [](const Events& events, const std::string& e) {
        return std::find(events.begin(), events.end(), e) != events.end();
    };

    Frames(2);
    Events events = bodyLog.Take();
    EXPECT_TRUE(has(events, "TriggerEnter:camera") && has(events, "TriggerEnter:safe"));

    // Over to the wall: the body leaves the safe area and collides with "Stage".
    rb.SetVelocity({6, 0});
    for (int i = 0; i < 60 && bodyLog.collisions.empty(); ++i) {
        Frame();
    }
    ASSERT_EQ(bodyLog.collisions.size(), 1u);
    EXPECT_TRUE(bodyLog.collisions.front().CompareTag("Stage"));
    // The body is 0.25 wide on each side. It leaves the safe area, which ends at 1.5, at x = 1.75
    // and meets the wall face at 2.5 when x = 2.25, so the exit comes first. The camera area
    // reaches to x = 4 and gives no exit yet.
    EXPECT_EQ(bodyLog.Take(), (Events{"TriggerExit:safe", "CollisionEnter:wall"}));

    // The hand into the grab area, the legs onto the success area.
    rb.SetVelocity({});
    // The hand's offset is (0.3, 0.6), which puts it at (-2, 1.2), the centre of the grab area.
    chara.GetTransform().SetPosition({-2.3f, 0.6f, 0});
    legLog.Take();
    handLog.Take();
    Frames(2);
    EXPECT_TRUE(has(handLog.Take(), "TriggerEnter:grab"));
    // The legs hang 0.5 below the character, at (-2, 2), the centre of the success area.
    chara.GetTransform().SetPosition({-2.0f, 2.5f, 0});
    Frames(2);
    EXPECT_TRUE(has(legLog.Take(), "TriggerEnter:success"));

    // Out of the camera area.
    bodyLog.Take();
    chara.GetTransform().SetPosition({-10, 0, 0});
    Frames(2);
    EXPECT_TRUE(has(bodyLog.Take(), "TriggerExit:camera"));
}

TEST_F(ContactTest, EdgeChainsAndPolygonsStopAFallingBody) {
    GameObject& ground = GameObject::Create("ground");
    // The inner point at x = 0 lies right under the rock, so its base from -0.5 to 0.5 rests
    // across the joint of two segments.
    ground.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0}, {0, 0}, {5, 0}});
    GameObject& rock = GameObject::Create("rock");
    rock.GetTransform().SetPosition({0, 2, 0});
    rock.AddComponent<PolygonCollider2D>().SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
    auto& rb = rock.AddComponent<Rigidbody2D>();
    Frames(180);
    // The triangle's base is 0.5 below its origin and the ground is at y = 0. The run is long
    // enough not just to land but to come to rest, which the sleep check needs.
    EXPECT_NEAR(rock.GetTransform().GetPosition().y, 0.5f, 0.05f);
    EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(ContactTest, InvalidShapesAreReportedAndLeftOut) {
    GameObject& bad = GameObject::Create("bad");
    // Three ways to have no usable shape: a box without width, an edge whose two points coincide,
    // and a polygon whose corners lie on one line and enclose nothing.
    bad.AddComponent<BoxCollider2D>().SetSize({0, 1});
    GameObject& edge = GameObject::Create("edge");
    edge.AddComponent<EdgeCollider2D>().SetPoints({{1, 1}, {1, 1}});
    GameObject& poly = GameObject::Create("poly");
    poly.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 1}, {2, 2}});
    Frames(5);
    EXPECT_TRUE(
        HasLog("BoxCollider2D on 'bad': the size must be positive; it takes no part in physics"));
    EXPECT_TRUE(
        HasLog("EdgeCollider2D on 'edge': an edge needs at least two distinct points; it takes no "
               "part in physics"));
    EXPECT_TRUE(
        HasLog("PolygonCollider2D on 'poly': the shape has no area; it takes no part in physics"));
    // Five frames have run, so a count of one shows that the message is not repeated while the
    // collider stays invalid.
    EXPECT_EQ(
        CountLog("BoxCollider2D on 'bad': the size must be positive; it takes no part in physics"),
        1);
}

TEST_F(ContactTest, AnExceptionInOneCallbackDoesNotStopTheOthers) {
    struct Thrower : Component {
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
    };
    GameObject& area = Box("area", {0, 0, 0}, {2, 2}, true);
    // Shares its object with the log and is added first. If its exception cut the delivery short,
    // the log behind it would miss the enter.
    area.AddComponent<Thrower>();
    auto& log = area.AddComponent<ContactLog>();
    GameObject& mover = Box("mover", {0, 0, 0}, {0.5f, 0.5f});
    FloatingBody(mover);
    Frames(2);
    EXPECT_EQ(log.Take(), Events{"TriggerEnter:mover"});
    // The exception is not swallowed silently: its text has to appear in the engine's log.
    EXPECT_TRUE(HasLog("boom"));
}

}  // namespace
