/*
 * Checks how queued input turns into the state that a frame sees. Each test queues events through
 * the static Input calls, runs a frame and reads the result. Down and up flags and the event list
 * last for one frame, while a held key or pointer stays pressed until its release. The last test
 * checks the place of the input system in the engine's table.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, TheBackKeyIsDownOncePerPress) {
    int downs = 0;
    auto frame = [&] {
        Frame();
        downs += Input::GetKeyDown(Key::Escape) ? 1 : 0;
    };
    Input::QueueKeyEvent(Key::Escape, true);
    frame();
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    // The key is already held, so this second press must not count as a new one: downs stays at 1
    // over the next two frames.
    Input::QueueKeyEvent(Key::Escape, true);  // the platform's key repeat
    frame();
    frame();
    EXPECT_EQ(downs, 1);
    Input::QueueKeyEvent(Key::Escape, false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    // Pressed and released between two frames: still one frame with the key down.
    Input::QueueKeyEvent(Key::Escape, true);
    Input::QueueKeyEvent(Key::Escape, false);
    frame();
    EXPECT_EQ(downs, 2);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    frame();
    EXPECT_EQ(downs, 2);
}

TEST_F(InputTest, PointerEventsBelongToTheFrameThatTakesThem) {
    Input::QueuePointerEvent(PointerEventType::Down, {10, 20});
    Input::QueuePointerEvent(PointerEventType::Move, {15, 25});
    // Reading before the frame runs shows that queueing alone changes nothing.
    EXPECT_TRUE(Input::GetPointerEvents().empty()) << "queued events wait for the next frame";
    Frame();
    ASSERT_EQ(Input::GetPointerEvents().size(), 2u);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::IsPointerPressed());
    EXPECT_EQ(Input::TouchCount(), 1);
    // With several events in one frame, the position is that of the last.
    EXPECT_EQ(Input::GetPointerPosition(), Vector2(15, 25));
    Frame();
    EXPECT_TRUE(Input::GetPointerEvents().empty());
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::IsPointerPressed());

    // One touch only: a second press is a move, a stray release is dropped.
    Input::QueuePointerEvent(PointerEventType::Down, {40, 40});
    Input::QueuePointerEvent(PointerEventType::Up, {40, 50});
    Input::QueuePointerEvent(PointerEventType::Up, {40, 60});
    Frame();
    const auto events = Input::GetPointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEventType::Move);
    EXPECT_EQ(events[1].type, PointerEventType::Up);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::IsPointerPressed());
    // The dropped release at (40, 60) must not move the pointer either, so the position stays at
    // the accepted one.
    EXPECT_EQ(Input::GetPointerPosition(), Vector2(40, 50));
}

TEST_F(InputTest, TheInputSystemRunsRightAfterTheWindowBeforeEveryOtherSystem) {
    const std::vector<engine::EngineSystemEntry> table = engine::MakeEngineSystems();
    // Guards the two lookups below, which would read past the end of a shorter table.
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table[0].type, std::type_index(typeid(engine::WindowSystem)));
    EXPECT_EQ(table[1].type, std::type_index(typeid(InputSystem)));
}

}  // namespace
