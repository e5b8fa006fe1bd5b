/*
 * Exercises the small helpers shared by the game code: shuffling, random picks, remapping, text
 * markup, node placement, delayed calls, transform snapshots and waiting for a list to change.
 * Most checks call a static function and look at its result directly. The ones about time or
 * destroyed nodes also need frames to run before the effect shows.
 */
#include "support/EngineFixture.h"

#include "game/core/ExtensionMethods.h"
#include "game/core/GameManager.h"
#include "game/core/TransformMoment.h"
#include "game/core/VeskUtility.h"
#include "game/core/WaitForCollectionSizeChange.h"

#include <gmock/gmock.h>

#include <numeric>

using Talvik::TransformMoment;
using Talvik::Utils::ExtensionMethods;
using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

class UtilityTest : public EngineTest {};

// Builds the numbers from 0 up to n - 1, so each value equals its starting index; n must not be
// negative.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST_F(UtilityTest, ShuffleListKeepsTinyListsAndPermutesTheRest) {
    std::vector<int> empty, one{7};
    ExtensionMethods::ShuffleList(empty);
    ExtensionMethods::ShuffleList(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    std::set<std::vector<int>> orders;
    // With a fair shuffle, the chance that 50 tries all give the same order is 2 in 2^50, so a
    // failure points to the shuffle and not to bad luck.
    for (int i = 0; i < 50; ++i) {
        std::vector<int> two{1, 2};
        ExtensionMethods::ShuffleList(two);
        orders.insert(two);
    }
    EXPECT_EQ(orders.size(), 2u) << "both orders of two elements come out";
    std::vector<int> many = Iota(20);
    ExtensionMethods::ShuffleList(many);
    // Sorting the result back to 0..19 proves that nothing was lost or doubled; the order itself
    // is not checked.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(20));
}

TEST_F(UtilityTest, ShuffleArrayIsTheSamePermutationForTheSameSeed) {
    std::vector<int> empty, one{4};
    // Comparing addresses shows that the list is shuffled in place and returned, even when it is
    // empty.
    EXPECT_EQ(&VeskUtility::ShuffleArray(empty, 1), &empty);
    EXPECT_EQ(VeskUtility::ShuffleArray(one, 1), std::vector<int>{4});
    std::vector<int> a = Iota(10), b = Iota(10);
    std::vector<std::string> words{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    VeskUtility::ShuffleArray(a, 1);
    VeskUtility::ShuffleArray(b, 1);
    VeskUtility::ShuffleArray(words, 1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Iota(10));
    // Since a held its own indices, a[i] tells which element moved to place i. If a[0] is 3,
    // words[0] must be "d". The order thus depends on seed and length, not on the element type.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(words[i], std::string(1, char('a' + a[i])));
    // The shuffle must not disturb the shared random source.
    const int before = volley::Random(1).Range(0, 1000);
    // With the shared source seeded the same way, its first draw must equal the value computed
    // above. A shuffle that drew from it would have used up that first number.
    engine->GetRandom().SetSeed(1);
    VeskUtility::ShuffleArray(a, 3);
    EXPECT_EQ(engine->GetRandom().Range(0, 1000), before);
}

TEST_F(UtilityTest, RandomPicksAndRemovalsFailClearlyOnEmptyLists) {
    std::vector<int> empty;
    EXPECT_THROW(ExtensionMethods::GetRandomItemFromList(empty), std::out_of_range);
    // Caught by hand because the message is checked too, which EXPECT_THROW cannot do.
    try {
        ExtensionMethods::RemoveRandom(empty);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Cannot remove a random item from an empty list");
    }
    std::vector<int> three{1, 2, 3};
    const int removed = ExtensionMethods::RemoveRandom(three);
    EXPECT_EQ(three.size(), 2u);
    // The three values are distinct, so a count of 0 means the returned item is the one that left
    // the list.
    EXPECT_EQ(std::count(three.begin(), three.end(), removed), 0);
}

TEST_F(UtilityTest, RemapClampsToTheOutputRange) {
    struct Case {
        float iMin, iMax, oMin, oMax, v, expected;
    };
    // The second case has an input range of zero width and gives the output minimum instead of
    // dividing by zero. The last runs backwards: (2.5 - 10) / (0 - 10) = 0.75. The first and
    // fourth lie outside the input range and are held at 200 and 100.
    const Case cases[] = {{0, 10, 100, 200, 15, 200}, {5, 5, 1, 2, 7, 1}, {0, 10, 100, 200, 5, 150},
                          {0, 10, 100, 200, -3, 100}, {10, 0, 0, 1, 2.5f, 0.75f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(VeskUtility::Remap(c.iMin, c.iMax, c.oMin, c.oMax, c.v), c.expected) << "v " << c.v;
}

TEST_F(UtilityTest, RichTextWrappers) {
    // Color puts a space after its opening tag, unlike the other two wrappers.
    EXPECT_EQ(VeskUtility::Color("hi", "red"), "<color=red> hi</color>");
    EXPECT_EQ(VeskUtility::Bold("hi"), "<b>hi</b>");
    EXPECT_EQ(VeskUtility::Italic("hi"), "<i>hi</i>");
    VeskUtility::LogError(nullptr, 42); // silent by design
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(UtilityTest, PlacementHelpers) {
    volley::SceneNode& node = engine->CreateNode("n");
    node.SetPosition({1, 2, 3});
    ExtensionMethods::ChangeAxisPos(node);
    EXPECT_EQ(node.Position(), (volley::Vec3{1, 2, 3}));
    // An axis without a value keeps its coordinate, while 0 counts as a real value: only y changes
    // here.
    ExtensionMethods::ChangeAxisPos(node, std::nullopt, 0.0f);
    EXPECT_EQ(node.Position(), (volley::Vec3{1, 0, 3}));
    node.SetPosition({1, 5, 3});
    ExtensionMethods::ChangeAxisPosFlat(node);
    EXPECT_EQ(node.Position(), (volley::Vec3{1, 0, 3}));
    volley::SceneNode& other = engine->CreateNode("o");
    other.SetPosition({1, 0, 7});
    // The offset (0, 0, 4) is scaled to length 1, which gives the forward vector.
    EXPECT_EQ(ExtensionMethods::GetDirectionBetween(node, other), volley::Vec3::Forward());
    other.SetPosition(node.Position());
    // Two nodes in one place have no direction; the result must be zero, not the outcome of a
    // division by zero length.
    EXPECT_EQ(ExtensionMethods::GetDirectionBetween(node, other), volley::Vec3::Zero());
    Recorder& added = ExtensionMethods::GetOrAddComponent<Recorder>(node);
    // The second call must find the first component again, which the count of 1 below confirms.
    EXPECT_EQ(&ExtensionMethods::GetOrAddComponent<Recorder>(node), &added);
    EXPECT_EQ(node.ComponentCount(), 1u);
    EXPECT_TRUE(ExtensionMethods::HasComponent<Recorder>(node));
}

TEST_F(UtilityTest, MoveChildrenKeepsOrderAndWorldPlacement) {
    volley::SceneNode& from = engine->CreateNode("from");
    volley::SceneNode& to = engine->CreateNode("to");
    to.SetPosition({10, 0, 0});
    for (int i = 0; i < 3; ++i) engine->CreateNode("c" + std::to_string(i), &from).SetPosition({float(i), 0, 0});
    ExtensionMethods::MoveChildren(from, to);
    ASSERT_EQ(to.ChildCount(), 3u);
    EXPECT_EQ(from.ChildCount(), 0u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(to.Child(i).Name(), "c" + std::to_string(i));
        // The new parent stands at x = 10, so children that had kept their local positions would
        // be at 10, 11 and 12 rather than 0, 1 and 2.
        EXPECT_EQ(to.Child(i).Position(), (volley::Vec3{float(i), 0, 0}));
    }
    ExtensionMethods::DestroyChildren(to);
    // The children are gone only after a frame, so the count is read afterwards.
    engine->Frame(FRAME);
    EXPECT_EQ(to.ChildCount(), 0u);
}

TEST_F(UtilityTest, OrderByDistanceIsStable) {
    volley::SceneNode& center = engine->CreateNode("center");
    std::vector<volley::SceneNode*> nodes;
    const float xs[] = {5, -1, 1, 3};
    for (float x : xs) {
        nodes.push_back(&engine->CreateNode("n"));
        nodes.back()->SetPosition({x, 0, 0});
    }
    const auto ordered = ExtensionMethods::OrderByDistance(nodes, center);
    // The distances are 5, 1, 1 and 3. The nodes at -1 and 1 tie and must keep their input order.
    EXPECT_THAT(ordered, testing::ElementsAre(nodes[1], nodes[2], nodes[3], nodes[0]));
    EXPECT_TRUE(ExtensionMethods::OrderByDistance(std::vector<volley::SceneNode*>{}, center).empty());
    EXPECT_THAT(ExtensionMethods::GetReversedListMembers(std::vector<int>{1, 2, 3}), testing::ElementsAre(3, 2, 1));
}

TEST_F(UtilityTest, FunctionDelayerRunsOnTheGameManagerAndDiesWithIt) {
    int calls = 0;
    // Without a manager the call is dropped and not kept for later: the counter still reads 1, not
    // 2, after a manager exists and its own call has run.
    VeskUtility::FunctionDelayer([&] { ++calls; }, 0.1f);
    Frames(20);
    EXPECT_EQ(calls, 0) << "no game manager: dropped";
    GameManager& manager = engine->CreateNode("gm").AddComponent<GameManager>();
    VeskUtility::FunctionDelayer([&] { ++calls; }, 0.1f);
    // Five frames are too few for the 0.1 s delay and two more are enough, so the call is pinned
    // to that narrow span.
    Frames(5);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    VeskUtility::FunctionDelayer([&] { ++calls; }, 0.1f);
    manager.Node().SetActive(false);
    Frames(20);
    EXPECT_EQ(calls, 1) << "deactivating the game manager cancels the call";
}

TEST_F(UtilityTest, TransformMomentComparesExactly) {
    volley::SceneNode& node = engine->CreateNode("n");
    node.SetPosition({1, 2, 3});
    const TransformMoment a(node), b(node);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The explicit type is needed because a bare nullptr gives the template nothing to deduce
    // from.
    EXPECT_FALSE(a.EqualsObject<TransformMoment>(nullptr));
    EXPECT_FALSE(a.EqualsObject(&node));
    // The step is tiny but larger than the spacing of floats near 3, so the stored value really
    // differs.
    node.SetPosition({1, 2, 3.00001f});
    EXPECT_FALSE(a.Equals(TransformMoment(node))) << "below the vectors' approximate tolerance still differs";
    node.SetPosition({1, 2, 3});
    node.SetRotation(volley::Quat::Euler({0, 1, 0}));
    EXPECT_FALSE(a.Equals(TransformMoment(node)));
    // Puts the old position and rotation back, so that the next comparison can fail through the
    // scale alone.
    a.InjectToTransform(node);
    node.SetLocalScale({1, 1, 2});
    EXPECT_FALSE(a.Equals(TransformMoment(node)));
    a.InjectToTransform(node);
    EXPECT_TRUE(a.Equals(TransformMoment(node)));
}

TEST_F(UtilityTest, WaitForCollectionSizeChangeMissesAChangeUndoneBetweenChecks) {
    Recorder& owner = AddRecorder("owner");
    std::vector<int> list{1, 2};
    bool done = false;
    // The lambda captures by reference and is itself a coroutine, so it must stay alive until the
    // routine has finished; calling a temporary lambda would leave the captures dangling.
    auto routine = [&]() -> volley::Routine {
        co_await WaitForCollectionSizeChange(list);
        done = true;
    };
    owner.StartRoutine(routine());
    // The size goes from 2 to 3 and back with no frame in between, so the wait only ever sees 2
    // and goes on.
    list.push_back(3);
    list.pop_back();
    Frames(2);
    EXPECT_FALSE(done);
    list.push_back(3);
    Frames(1);
    EXPECT_TRUE(done);
}

} // namespace
