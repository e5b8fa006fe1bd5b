#include "game/ui/PreferenceManager.h"

#include "support/EngineFixture.h"

#include <climits>

namespace {

using PreferenceManagerTest = testsupport::EngineTest;

TEST_F(PreferenceManagerTest, NextLevelStopsAtTheHighestLevelNumber) {
    struct Case {
        int stored;
        int expected;
        bool bWarns;
    };
    const Case cases[] = {{4, 5, false}, {INT_MAX - 1, INT_MAX, false}, {INT_MAX, INT_MAX, true}};
    MakeEngine();
    for (const Case& c : cases) {
        PreferenceManager::SetCurrentLevel(c.stored);
        // Cleared between storing and stepping, so a warning can only come from the step of this
        // row.
        log->Clear();
        PreferenceManager::IncreaseCurrentLevel();
        EXPECT_EQ(PreferenceManager::CurrentLevel(), c.expected) << c.stored;
        EXPECT_EQ(log->Contains(volley::LogChannel::LC_Warning, "level 2147483647 is the highest level number; it stays"),
                  c.bWarns)
            << c.stored;
    }
}

TEST_F(PreferenceManagerTest, AStoredLevelBelowOnePlaysLevelOneWithAWarning) {
    struct Case {
        int stored;
        int expected;
    };
    const Case cases[] = {{0, 1}, {-3, 1}, {INT_MIN, 1}, {1, 1}, {2, 2}};
    MakeEngine();
    for (const Case& c : cases) {
        PreferenceManager::SetCurrentLevel(c.stored);
        log->Clear();
        EXPECT_EQ(PreferenceManager::CurrentLevel(), c.expected) << c.stored;
        EXPECT_EQ(log->Contains(volley::LogChannel::LC_Warning, "is below 1; playing level 1"), c.stored < 1) << c.stored;
    }
}

} // namespace
