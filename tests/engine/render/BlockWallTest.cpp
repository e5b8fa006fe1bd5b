/*
 * Loads walls from JSON templates written to a temporary folder and looks at their blocks as
 * damage changes. Each block is reduced to whole, cracked or fallen, so that two damage levels can
 * be compared block by block. The tests expect the outcome to depend on the current damage alone,
 * standing blocks to rest on standing blocks, and the layout to fill the given size. Bad sizes
 * must fail at load with the field named.
 */
#include "support/EngineFixture.h"

#include "engine/data/AssetStore.h"
#include "engine/data/DataError.h"
#include "engine/data/Template.h"
#include "engine/render/BlockWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using volley::BlockWall;
using volley::Vec3;

namespace {

// Each test calls Load for its wall. The template goes to disk before the engine is made on that
// folder, and the returned reference points into that engine's scene.
class BlockWallTest : public testsupport::EngineTest {
protected:
    /// A wall loaded from a template with `fields` (JSON members after the type).
    BlockWall& Load(const std::string& fields) {
        // The fields text is pasted straight after the type, so it must be empty or begin with a
        // comma.
        assets.Write("build.json", R"({"scenes": []})");
        assets.Write("templates/wall.json",
                     R"({"name": "Wall", "components": [{"type": "BlockWall")" + fields + "}]}");
        MakeEngine(assets.Path());
        const volley::Template& wall = engine->Assets().LoadTemplate("wall");
        return *engine->Instantiate(wall, Vec3{}, volley::Quat::Identity()).GetComponent<BlockWall>();
    }
    /// Fallen (2), cracked (1) or whole (0), block by block.
    static std::vector<int> States(const BlockWall& wall) {
        // The numbers rise with severity, which lets a plain >= mean that a block has not
        // recovered.
        std::vector<int> states;
        for (const BlockWall::Block& block : wall.Blocks()) states.push_back(block.bFallen ? 2 : block.bCracked ? 1 : 0);
        return states;
    }

    testsupport::TempDir assets;
};

TEST_F(BlockWallTest, MoreDamageOnlyEverAddsCracksAndFallenBlocksUpperCoursesFirst) {
    BlockWall& wall = Load(R"(, "size": [26, 3, 1.2])");
    std::vector<int> previous = States(wall);
    for (const int state : previous) EXPECT_EQ(state, 0) << "an unhurt wall is whole";
    size_t previousFallen = 0;
    // The steps must rise, since each result is compared with the one before it.
    for (const float damage : {0.03f, 0.1f, 0.25f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        wall.SetDamage(damage);
        const std::vector<int> now = States(wall);
        ASSERT_EQ(now.size(), previous.size());
        for (size_t i = 0; i < now.size(); ++i) EXPECT_GE(now[i], previous[i]) << "block " << i << " at damage " << damage;
        EXPECT_GE(wall.FallenCount(), previousFallen);
        EXPECT_NE(now, previous) << "every step of damage shows, the first hit too: " << damage;
        previous = now;
        previousFallen = wall.FallenCount();
    }
    EXPECT_GT(previousFallen, wall.Blocks().size() / 2) << "a wall at zero health is mostly down";
    EXPECT_LT(previousFallen, wall.Blocks().size()) << "but not razed";

    // Averages are compared, not single blocks: the fallen blocks must sit higher on average than
    // the wall as a whole, while a lower block may still fall before an upper one.
    wall.SetDamage(0.5f);
    float fallenCourses = 0.0f, allCourses = 0.0f;
    size_t fallen = 0;
    for (const BlockWall::Block& block : wall.Blocks()) {
        allCourses += static_cast<float>(block.course);
        if (block.bFallen) fallenCourses += static_cast<float>(block.course), ++fallen;
    }
    // Guards the division below.
    ASSERT_GT(fallen, 0u);
    EXPECT_GT(fallenCourses / static_cast<float>(fallen), allCourses / static_cast<float>(wall.Blocks().size()));
}

TEST_F(BlockWallTest, TheSameDamageShowsTheSameWallAndNoBlockStandsOnNothing) {
    BlockWall& wall = Load("");
    wall.SetDamage(0.55f);
    const std::vector<int> first = States(wall);
    // Passing through full and zero damage shows that neither fallen blocks nor earlier calls
    // leave a trace in the result.
    wall.SetDamage(1.0f);
    wall.SetDamage(0.0f);
    wall.SetDamage(0.55f);
    EXPECT_EQ(States(wall), first) << "a wall going back to the same health looks as before";

    for (const BlockWall::Block& block : wall.Blocks()) {
        // Course 0 rests on the ground and needs no block beneath it.
        if (block.bFallen || block.course == 0) continue;
        bool bHeld = false;
        // A block is held by a standing block one course down that overlaps it in x. For two
        // blocks 1 wide the limit is 0.999, so centres 0.5 apart count as support, while centres 1
        // apart merely touch at the edge and do not.
        for (const BlockWall::Block& under : wall.Blocks())
            bHeld = bHeld || (under.course == block.course - 1 && !under.bFallen &&
                              std::fabs(under.center.x - block.center.x) < 0.5f * (under.size.x + block.size.x) - 1e-3f);
        EXPECT_TRUE(bHeld) << "course " << block.course << " at x " << block.center.x;
    }
}

TEST_F(BlockWallTest, CoursesFillTheWallAndTheBattlementsStandOnTop) {
    // A height of 2 at 0.5 per course gives courses 0 to 3, and the merlons become course 4.
    // Heights are measured from the middle of the wall, so its top is at 1 and a merlon 0.4 high
    // is centred at 1 + 0.2 = 1.2.
    BlockWall& wall = Load(R"(, "size": [10, 2, 1], "blockLength": 1, "courseHeight": 0.5, "merlonHeight": 0.4)");
    std::vector<float> widths(5, 0.0f);
    for (const BlockWall::Block& block : wall.Blocks()) {
        ASSERT_LT(block.course, 5);
        widths[static_cast<size_t>(block.course)] += block.size.x;
        EXPECT_LE(std::fabs(block.center.x) + 0.5f * block.size.x, 5.0f + 1e-4f);
        if (block.course == 4) {
            EXPECT_FLOAT_EQ(block.center.y, 1.2f);
        }
    }
    // Widths are summed per course, so a gap or an overhang shows even where blocks are cut to
    // fit.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(widths[static_cast<size_t>(c)], 10.0f, 1e-3f) << "course " << c;
    EXPECT_NEAR(widths[4], 5.0f, 1e-3f) << "merlons on every other block";
}

TEST_F(BlockWallTest, OddDamageValuesAreClampedAndHugeWallsStayBounded) {
    // Taken literally, these sizes ask for 10 million blocks in each of 500,000 courses, so the
    // count has to be capped while the wall is laid out.
    BlockWall& wall = Load(R"(, "size": [100000, 5000, 1], "blockLength": 0.01, "courseHeight": 0.01)");
    EXPECT_LE(wall.Blocks().size(), static_cast<size_t>(BlockWall::MAX_BLOCKS) + 1000);
    // NaN counts as no damage. It could not be kept as it is, because NaN never compares equal to
    // anything.
    for (const auto& [given, kept] : std::vector<std::pair<float, float>>{
             {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.3f, 0.3f}}) {
        wall.SetDamage(given);
        EXPECT_EQ(wall.Damage(), kept) << given;
    }
}

TEST_F(BlockWallTest, ANonPositiveSizeIsRefusedNamingTheField) {
    for (const auto& [fields, field] : std::vector<std::pair<std::string, std::string>>{
             {R"(, "blockLength": 0)", "blockLength"},
             {R"(, "courseHeight": -1)", "courseHeight"},
             {R"(, "size": [10, 0, 1])", "size"}}) {
        try {
            Load(fields);
            ADD_FAILURE() << fields << " was accepted";
        } catch (const volley::DataError& error) {
            // Searching for the name inside FieldName lets the error carry a longer path around
            // it.
            EXPECT_NE(error.FieldName().find(field), std::string::npos) << error.what();
        }
    }
}

} // namespace
