// What a level leaves behind: a level played for a while by the autoplayer and then switched
// away from must take with it every node, routine, bus handler and tween it made, so the next
// start of the same scene finds exactly the counts the one before found.

#include "support/EngineFixture.h"

#include "Autoplayer.h"

#include "game/core/EventManager.h"

#include "engine/scene/SceneNode.h"

#include <string>

using testsupport::EngineTest;

namespace {

struct Alive {
    size_t nodes = 0;
    size_t routines = 0;
    size_t handlers = 0;
    size_t tweens = 0;
    size_t tweenRecords = 0;
    bool operator==(const Alive&) const = default;
};

std::string Describe(const Alive& a) {
    return "nodes " + std::to_string(a.nodes) + ", routines " + std::to_string(a.routines) + ", handlers " +
           std::to_string(a.handlers) + ", tweens " + std::to_string(a.tweens) + " in " +
           std::to_string(a.tweenRecords) + " records";
}

class LevelLeftoversTest : public EngineTest {
protected:
    Alive Take() {
        return {volley::SceneNode::LiveCount(), engine->Routines().RunningCount(), EventManager::HandlerCount(),
                engine->Tweens().ActiveCount(), engine->Tweens().RecordCount()};
    }
    /// Loads `buildIndex` from inside a frame, as the game's buttons do, and returns the
    /// counts right after the switch.
    Alive Start(int buildIndex) {
        DuringNextFrame([&] { engine->LoadScene(buildIndex); });
        return Take();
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
        const Alive first = Start(buildIndex);
        Play(60);
        const Alive second = Start(buildIndex);
        EXPECT_EQ(Describe(second), Describe(first)) << "level " << level << " started a second time";
        for (int other = 2; other <= 4; ++other)
            if (other != buildIndex) {
                Start(other);
                Play(20);
            }
        const Alive afterOthers = Start(buildIndex);
        EXPECT_EQ(Describe(afterOthers), Describe(first)) << "level " << level << " started after the others";
    }
}

} // namespace
