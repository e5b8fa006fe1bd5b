// What a level leaves behind: a level played for a while by the autoplayer and then switched
// away from must take with it every node, routine, bus handler and tween it made, so the next
// start of the same scene finds exactly the counts the one before found.

#include "support/EngineFixture.h"

#include "Autoplayer.h"
#include "LiveCounts.h"



#include <string>

using testsupport::EngineTest;

namespace {

class LevelLeftoversTest : public EngineTest {
protected:
    /// Loads `buildIndex` from inside a frame, as the game's buttons do, and returns the
    /// counts right after the switch.
    LiveCounts Start(int buildIndex) {
        DuringNextFrame([&] { engine->LoadScene(buildIndex); });
        return LiveCounts::Take(*engine);
    }
    void Play(double seconds) {
        Autoplayer autoplayer;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            autoplayer.Drive(*engine);
            engine->Frame(FRAME);
        }
    }
};

TEST_F(LevelLeftoversTest, EveryLevelStartFindsTheCountsOfTheStartBefore) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    // Each level through its busy part (pickups, ranged enemies, the end screens of level 3),
    // then the same level again, and once more after the others.
    for (int level = 1; level <= 3; ++level) {
        const int buildIndex = 1 + level;
        Start(buildIndex);
        Play(60); // the first run also loads the templates the level uses
        const LiveCounts first = Start(buildIndex);
        Play(60);
        const LiveCounts second = Start(buildIndex);
        EXPECT_EQ(second.Describe(), first.Describe()) << "level " << level << " started a second time";
        for (int other = 2; other <= 4; ++other)
            if (other != buildIndex) {
                Start(other);
                Play(20);
            }
        const LiveCounts afterOthers = Start(buildIndex);
        EXPECT_EQ(afterOthers.Describe(), first.Describe()) << "level " << level << " started after the others";
    }
}

} // namespace
