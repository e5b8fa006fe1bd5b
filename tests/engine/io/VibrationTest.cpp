/*
 * Checks that a hook receives positive durations, capped at the maximum, and not zero or negative
 * ones.
 */
#include "engine/io/Vibration.h"

#include <gtest/gtest.h>

#include <vector>

TEST(VibrationTest, CallsTheHookWithinBoundsAndNothingWithout) {
    volley::Vibration::Vibrate(100); // no hook: the desktop
    std::vector<int> calls;
    volley::Vibration::SetHook([&](int ms) { calls.push_back(ms); });
    for (int ms : {40, 0, -5, 1000000}) volley::Vibration::Vibrate(ms);
    // Removed here because the lambda refers to a local vector.
    volley::Vibration::SetHook(nullptr);
    volley::Vibration::Vibrate(40);
    EXPECT_EQ(calls, (std::vector<int>{40, volley::Vibration::MAX_MILLISECONDS}));
}
