/*
 * Builds jointed figures out of simple shapes and judges them by their geometry and colour,
 * without drawing anything. Each test asks for the part list of a kind, pose and phase, then
 * compares the box around it, the movement of part centres, or the part colours with another list.
 * Height is y and forward is z throughout. Runs repeat with the phase, deaths hold their last
 * position, and attacks have to show their blow at a set moment and finish close to idle.
 */
#include "engine/render/Figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using volley::Color;
using volley::FigureInput;
using volley::FigureKind;
using volley::FigurePart;
using volley::FigurePose;
using volley::PrimitiveShape;
using volley::Vec3;

namespace {

constexpr Color BLUE{0.2f, 0.35f, 0.9f, 1.0f};
// The kinds with a body and limbs. Tests of running, dying and attacking loop over these and leave
// out the arrows.
constexpr FigureKind CHARACTERS[] = {FigureKind::FK_Archer, FigureKind::FK_Melee, FigureKind::FK_Ranged};

// Fills a new list on each call, so two results can be held side by side. The defaults describe a
// blue figure standing idle at phase 0 with no flash.
std::vector<FigurePart> Build(FigureKind kind, FigurePose pose = FigurePose::FP_Idle, float phase = 0.0f,
                              Color body = BLUE, float flash = 0.0f) {
    FigureInput input;
    input.kind = kind;
    input.pose = pose;
    input.phase = phase;
    input.body = body;
    input.flash = flash;
    std::vector<FigurePart> parts;
    volley::Figure::Build(input, parts);
    return parts;
}

// Starts inside out, with min at the largest float and max at the lowest, so the first point
// replaces both. With no parts it stays that way.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
};

// The corners of each part's unit box (a cone or plane fits in it), as drawn.
Bounds BoundsOf(const std::vector<FigurePart>& parts) {
    Bounds b;
    for (const FigurePart& part : parts) {
        // A plane has no thickness, so its box is flattened to keep size.y from adding height that
        // is not drawn.
        const float height = part.shape == PrimitiveShape::PS_Plane ? 0.0f : 1.0f;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose the sides in x, y and z. For i = 5 the corner is
            // (0.5, -0.5, 0.5).
            const Vec3 unit{(i & 1) ? 0.5f : -0.5f, ((i & 2) ? 0.5f : -0.5f) * height, (i & 4) ? 0.5f : -0.5f};
            // Size must be applied before rotation, and position last, or a tilted part would be
            // stretched along the wrong axes.
            const Vec3 p = part.position + part.rotation * Vec3::Scale(part.size, unit);
            b.min = Vec3::Min(b.min, p);
            b.max = Vec3::Max(b.max, p);
        }
    }
    return b;
}

// Pairs parts by index, so both lists should come from the same kind. It measures centres alone: a
// part that turns in place counts as unmoved, and extra parts in the longer list are ignored.
float Farthest(const std::vector<FigurePart>& a, const std::vector<FigurePart>& b) {
    float moved = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        moved = std::max(moved, Vec3::Distance(a[i].position, b[i].position));
    return moved;
}

// Alpha is left out of the comparison.
bool SameColor(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f && std::fabs(a.b - b.b) < 1e-5f;
}

TEST(FigureTest, CharactersStandInTheirCapsuleAndDifferInOutline) {
    const Bounds archer = BoundsOf(Build(FigureKind::FK_Archer));
    const Bounds melee = BoundsOf(Build(FigureKind::FK_Melee));
    const Bounds ranged = BoundsOf(Build(FigureKind::FK_Ranged));
    // The highest point must lie within 0.25 below the given top. For the archer that means
    // between 1.57 and 1.82, so the figure may neither poke out of its capsule nor be much too
    // short for it.
    for (const auto& [b, top] : {std::pair{archer, 1.82f}, std::pair{melee, 2.0f}, std::pair{ranged, 1.82f}}) {
        EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << "feet on the ground";
        EXPECT_LE(b.max.y, top);
        EXPECT_GT(b.max.y, top - 0.25f);
    }
    EXPECT_GT(melee.max.x - melee.min.x, 1.25f * (archer.max.x - archer.min.x)) << "the brute is bulkier";
    EXPECT_GT(melee.max.z - melee.min.z, 1.25f * (ranged.max.z - ranged.min.z));
    // The slinger's brim stands out past the archer's hood at head height.
    const auto widestAbove = [](const std::vector<FigurePart>& parts, float y) {
        float widest = 0.0f;
        for (const FigurePart& part : parts)
            if (part.position.y > y) widest = std::max(widest, std::max(part.size.x, part.size.z));
        return widest;
    };
    EXPECT_GT(widestAbove(Build(FigureKind::FK_Ranged), 1.5f), widestAbove(Build(FigureKind::FK_Archer), 1.5f) + 0.05f);
}

TEST(FigureTest, EveryPoseKeepsEveryPartFinite) {
    // Besides ordinary phases the list has values past the end, a negative one, NaN and infinity.
    // The value 0.4375 is 0.35 / 0.8, the exact instant the arrow is released.
    const float phases[] = {0.0f, 0.13f, 0.4375f, 0.5f, 0.99f, 1.0f, 7.3f, -2.5f, std::nanf(""),
                            std::numeric_limits<float>::infinity()};
    for (const FigureKind kind : {FigureKind::FK_Archer, FigureKind::FK_Melee, FigureKind::FK_Ranged,
                                  FigureKind::FK_Arrow, FigureKind::FK_ExplosiveArrow}) {
        for (const FigurePose pose : {FigurePose::FP_Idle, FigurePose::FP_Run, FigurePose::FP_Attack, FigurePose::FP_Dead}) {
            for (const float phase : phases) {
                // The flash is NaN in each of these builds, so a bad flash must not reach the
                // colours either.
                const std::vector<FigurePart> parts = Build(kind, pose, phase, BLUE, std::nanf(""));
                // An empty list would skip the checks below and pass unnoticed.
                ASSERT_FALSE(parts.empty());
                for (const FigurePart& part : parts) {
                    const float values[] = {part.position.x, part.position.y, part.position.z, part.rotation.x,
                                            part.rotation.y, part.rotation.z, part.rotation.w, part.size.x,
                                            part.size.y, part.size.z, part.color.r, part.color.g, part.color.b};
                    for (const float v : values)
                        ASSERT_TRUE(std::isfinite(v)) << static_cast<int>(kind) << " pose " << static_cast<int>(pose)
                                                      << " phase " << phase;
                }
            }
        }
    }
    // This kind has nothing to draw, and an empty list is the right answer for it.
    EXPECT_TRUE(Build(FigureKind::FK_None).empty());
}

TEST(FigureTest, RunningLeansForwardAndSwingsOnALoop) {
    for (const FigureKind kind : CHARACTERS) {
        const Bounds idle = BoundsOf(Build(kind));
        // A quarter of the way through the stride the limbs are apart, which adds to the forward
        // reach of the lean.
        const Bounds run = BoundsOf(Build(kind, FigurePose::FP_Run, 0.25f));
        EXPECT_GT(run.max.z, idle.max.z + 0.1f) << "leans and strides forward, kind " << static_cast<int>(kind);
        // Phases 0.25 and 0.75 are half a stride apart, where the limbs have swapped sides. Phase
        // 2.25 is two whole strides after 0.25 and must give the same figure.
        EXPECT_GT(Farthest(Build(kind, FigurePose::FP_Run, 0.25f), Build(kind, FigurePose::FP_Run, 0.75f)), 0.2f)
            << "legs and arms swing over the stride";
        EXPECT_LT(Farthest(Build(kind, FigurePose::FP_Run, 0.25f), Build(kind, FigurePose::FP_Run, 2.25f)), 1e-4f)
            << "the run loops";
    }
}

TEST(FigureTest, TheDeadFallOverOntoTheGround) {
    for (const FigureKind kind : CHARACTERS) {
        // One tenth of the way in, the body must still be mostly upright, so a figure that drops
        // flat at once fails.
        const Bounds falling = BoundsOf(Build(kind, FigurePose::FP_Dead, 0.1f));
        const Bounds lying = BoundsOf(Build(kind, FigurePose::FP_Dead, 1.0f));
        EXPECT_GT(falling.max.y, 1.2f) << "the fall takes a moment";
        EXPECT_LT(lying.max.y, 0.8f) << "kind " << static_cast<int>(kind);
        EXPECT_GT(lying.min.y, -0.15f) << "lies on the ground, not under it (a hat brim may dig in)";
        // Unlike the run, the fall does not start over past phase 1: phase 3 must look like phase
        // 1.
        EXPECT_LT(Farthest(Build(kind, FigurePose::FP_Dead, 1.0f), Build(kind, FigurePose::FP_Dead, 3.0f)), 1e-4f)
            << "and stays down";
    }
}

// The archer's bow string: the two strips meeting at the nock.
float NockZ(float phase) {
    // Halving each centre and adding gives the mean z of the two strips. This relies on the string
    // being the archer's only two planes.
    float z = 0.0f;
    for (const FigurePart& part : Build(FigureKind::FK_Archer, FigurePose::FP_Attack, phase))
        if (part.shape == PrimitiveShape::PS_Plane) z += part.position.z * 0.5f;
    return z;
}

TEST(FigureTest, AttacksShowTheirBlowAtTheAnimationEvent) {
    // The arrow leaves at 0.35 s of 0.8 s: the string is drawn back until then and snaps forward after.
    EXPECT_LT(NockZ(0.42f), NockZ(0.2f) - 0.05f);
    // Over 0.8 s, phase 0.42 is 0.336 s and phase 0.46 is 0.368 s, on either side of the release.
    // The string therefore has to jump forward within this short gap and not drift back slowly.
    EXPECT_GT(NockZ(0.46f), NockZ(0.42f) + 0.1f);

    // The club goes up over the head, then comes down in front as the blow lands half way.
    const Bounds windUp = BoundsOf(Build(FigureKind::FK_Melee, FigurePose::FP_Attack, 0.38f));
    // Phase 0.38 falls before the half-way blow and 0.55 just after it, so the first is judged by
    // height and the second by forward reach.
    const Bounds struck = BoundsOf(Build(FigureKind::FK_Melee, FigurePose::FP_Attack, 0.55f));
    const Bounds idle = BoundsOf(Build(FigureKind::FK_Melee));
    EXPECT_GT(windUp.max.y, idle.max.y + 0.3f);
    EXPECT_GT(struck.max.z, idle.max.z + 0.5f);

    // The sling whirls over the head before the throw, then streams forward.
    const Bounds whirl = BoundsOf(Build(FigureKind::FK_Ranged, FigurePose::FP_Attack, 0.3f));
    // The throw is over by phase 0.65, so the sling should now reach forward instead of up.
    const Bounds thrown = BoundsOf(Build(FigureKind::FK_Ranged, FigurePose::FP_Attack, 0.65f));
    EXPECT_GT(whirl.max.y, BoundsOf(Build(FigureKind::FK_Ranged)).max.y);
    EXPECT_GT(thrown.max.z, BoundsOf(Build(FigureKind::FK_Ranged)).max.z + 0.4f);

    // The last frame of an attack may differ from idle by less than 0.05 per part, so the change
    // of pose shows no visible jump.
    for (const FigureKind kind : CHARACTERS)
        EXPECT_LT(Farthest(Build(kind, FigurePose::FP_Attack, 1.0f), Build(kind)), 0.05f)
            << "an attack ends where idle begins, kind " << static_cast<int>(kind);
}

TEST(FigureTest, ClothesFollowTheMaterialAndAFlashWhitensEverything) {
    constexpr Color GREY{0.5f, 0.5f, 0.5f, 1.0f};
    for (const FigureKind kind : {FigureKind::FK_Archer, FigureKind::FK_Melee, FigureKind::FK_Ranged, FigureKind::FK_Arrow,
                                  FigureKind::FK_ExplosiveArrow}) {
        const std::vector<FigurePart> blue = Build(kind, FigurePose::FP_Idle, 0.0f, BLUE);
        const std::vector<FigurePart> grey = Build(kind, FigurePose::FP_Idle, 0.0f, GREY);
        const std::vector<FigurePart> white = Build(kind, FigurePose::FP_Idle, 0.0f, BLUE, 1.0f);
        const std::vector<FigurePart> half = Build(kind, FigurePose::FP_Idle, 0.0f, BLUE, 0.5f);
        size_t followed = 0;
        for (size_t i = 0; i < blue.size(); ++i) {
            // Parts that change between a blue and a grey body are the ones that take the
            // material's colour. The rest keep a colour of their own.
            if (!SameColor(blue[i].color, grey[i].color)) {
                ++followed;
                // Darkening or lightening by a factor keeps the ratio of blue to red. Here it is
                // 0.9 / 0.2 = 4.5, and a shade at 0.6 gives 0.54 / 0.12, again 4.5.
                EXPECT_NEAR(blue[i].color.b / blue[i].color.r, BLUE.b / BLUE.r, 1e-3f) << "a shade of the material";
            }
            EXPECT_TRUE(SameColor(white[i].color, Color::White())) << "part " << i;
            // The sum of the channels stands for brightness and white has 3, so half a flash must
            // land strictly between the plain colour and white.
            const float before = blue[i].color.r + blue[i].color.g + blue[i].color.b;
            const float between = half[i].color.r + half[i].color.g + half[i].color.b;
            EXPECT_GT(between, before);
            EXPECT_LT(between, 3.0f);
        }
        EXPECT_GE(followed, 1u) << "kind " << static_cast<int>(kind);
        EXPECT_LT(followed, blue.size()) << "skin, wood and steel keep their colours";
    }
    // Part 0 of an arrow has to be the shaft, since this check picks it by index.
    EXPECT_TRUE(SameColor(Build(FigureKind::FK_Arrow, FigurePose::FP_Idle, 0.0f, GREY)[0].color, GREY))
        << "the shaft is the material's colour";
}

// An empty or unknown state falls back to idle, so a state without a pose of its own still yields
// a figure.
TEST(FigureTest, AnimatorStatesPickPoses) {
    const std::pair<const char*, FigurePose> cases[] = {
        {"Idle", FigurePose::FP_Idle},          {"Run", FigurePose::FP_Run},   {"Attack", FigurePose::FP_Attack},
        {"AttackMelee", FigurePose::FP_Attack}, {"Dead", FigurePose::FP_Dead}, {"", FigurePose::FP_Idle},
        {"Dance", FigurePose::FP_Idle}};
    for (const auto& [state, pose] : cases) EXPECT_EQ(volley::Figure::PoseFor(state), pose) << state;
}

} // namespace
