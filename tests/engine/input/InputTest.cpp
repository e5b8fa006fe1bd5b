/*
 * Checks how Input turns queued events into the state of one frame. The Queue calls only record
 * what happened; Snapshot starts the next frame's state, and the getters are read after it. Each
 * Snapshot in a test therefore stands for one frame, and the order of queueing and snapshots is
 * what is being tested.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>

using volley::Input;
using volley::PointerButton;
using volley::TouchPhase;
using volley::Vec2;

namespace {

TEST(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Input input;
    input.QueueTouchDown(7, {10, 20});
    input.Snapshot();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);

    // The delta is measured from the position of the frame before: (15, 30) less (10, 20) gives
    // (5, 10).
    input.QueueTouchMove(7, {15, 30});
    input.Snapshot();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{5, 10}));

    // A snapshot with nothing queued keeps the touch but makes it stationary with a zero delta.
    input.Snapshot();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2::Zero());

    input.QueueTouchUp(7, {16, 31});
    input.Snapshot();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{16, 31}));

    // An ended touch is reported for one frame and then dropped, so index 0 is out of range.
    input.Snapshot();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST(InputTest, TapInsideOneFrameIsSeenAsBeganThenEnded) {
    Input input;
    // Both events fall into one frame, but a touch has just one phase at a time, so the end is
    // held over to the next snapshot. The pointer flags can both be set at once and are not held
    // over.
    input.QueueTouchDown(1, {10, 10});
    input.QueueTouchUp(1, {10, 10});
    input.Snapshot();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Began);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    input.Snapshot();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Ended);
    EXPECT_FALSE(input.PointerDown()) << "the pointer flags last one frame";
}

TEST(InputTest, FirstFingerDrivesThePrimaryPointerAndASecondDoesNot) {
    Input input;
    input.QueueTouchDown(1, {100, 100});
    input.QueueTouchDown(2, {300, 300});
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 100}));
    EXPECT_EQ(input.TouchCount(), 2);

    // Finger 2 moves and lifts within a frame, and neither may reach the pointer, which stays with
    // finger 1 at (100, 100).
    input.QueueTouchMove(2, {320, 300});
    input.QueueTouchUp(2, {320, 300});
    input.Snapshot();
    EXPECT_TRUE(input.PointerHeld()) << "the second finger lifting does not release the pointer";
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 100}));

    // A cancelled first finger releases the pointer just as lifting it would, and only the touch
    // phase tells the two apart.
    input.QueueTouchCancel(1);
    input.Snapshot();
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::TP_Canceled);
}

TEST(InputTest, MouseAxisFollowsPointerMovementAndIgnoresThePressJump) {
    Input input;
    input.QueuePointerMove({100, 100});
    input.Snapshot();
    // The jump from 100 to 400 must not count. The 10 units moved after the press give 1.0, so the
    // axis is a tenth of the distance; with the jump it would be 31.
    input.QueuePointerDown({400, 50}); // a finger landing far from the last pointer position
    input.QueuePointerMove({410, 50});
    input.Snapshot();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f) << "measured from the press point";
    // From (410, 50) the move is -50 and 30, giving -5 and 3.
    input.QueuePointerMove({360, 80});
    input.Snapshot();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), -5.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 3.0f);
    input.Snapshot();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_THROW(input.GetAxis("Horizontal"), std::invalid_argument);
}

TEST(InputTest, SecondaryButtonIsTrackedApartFromThePrimary) {
    Input input;
    input.QueueButtonDown(PointerButton::PB_Secondary, {5, 5});
    input.Snapshot();
    EXPECT_TRUE(input.ButtonDown(PointerButton::PB_Secondary));
    EXPECT_FALSE(input.PointerDown());
    // The primary goes down in the same frame in which the secondary goes up, so shared state
    // between the buttons would show here.
    input.QueuePointerDown({5, 5});
    input.QueueButtonUp(PointerButton::PB_Secondary, {5, 5});
    input.Snapshot();
    EXPECT_TRUE(input.ButtonUp(PointerButton::PB_Secondary));
    EXPECT_FALSE(input.ButtonHeld(PointerButton::PB_Secondary));
    EXPECT_TRUE(input.ButtonHeld(PointerButton::PB_Primary));
}

} // namespace
