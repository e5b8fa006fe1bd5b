// What the engine keeps between frames instead of working it out again: world placements,
// active-in-hierarchy answers and the list the per-frame passes run over. Each must follow
// every change exactly as a fresh computation would.

#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testsupport::EngineTest;
using testsupport::Recorder;
using volley::Quat;
using volley::SceneNode;
using volley::Vec3;

namespace {

class KeptStateTest : public EngineTest {};

struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world placement worked out from the locals up the chain, as it was before any caching.
Placement Fresh(const SceneNode& node) {
    if (!node.Parent()) return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
    const Placement up = Fresh(*node.Parent());
    return {up.position + up.rotation * Vec3::Scale(up.scale, node.LocalPosition()), up.rotation * node.LocalRotation(),
            Vec3::Scale(up.scale, node.LocalScale())};
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(KeptStateTest, WorldPlacementFollowsEveryChangeUpTheChainToTheBit) {
    SceneNode& top = engine->CreateNode("Top");
    SceneNode& middle = top.CreateChild("Middle");
    SceneNode& leaf = middle.CreateChild("Leaf");
    SceneNode& other = engine->CreateNode("Other");
    other.SetLocalPosition({-4.0f, 1.0f, 2.5f});
    other.SetLocalRotation(Quat::Euler({0.0f, 33.0f, 0.0f}));
    leaf.SetLocalPosition({0.3f, 0.7f, -1.1f});
    middle.SetLocalPosition({1.0f, 2.0f, 3.0f});
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"top moves", [&] { top.SetLocalPosition({5.5f, -2.25f, 0.125f}); }},
        {"top turns", [&] { top.SetLocalRotation(Quat::Euler({10.0f, 47.0f, -3.0f})); }},
        {"middle scales", [&] { middle.SetLocalScale({2.0f, 0.5f, 1.5f}); }},
        {"leaf placed in world", [&] { leaf.SetPosition({9.0f, 8.0f, 7.0f}); }},
        {"middle under other", [&] { middle.SetParent(&other); }},
        {"other moves after", [&] { other.SetLocalPosition({0.1f, 0.2f, 0.3f}); }},
        {"middle to the root", [&] { middle.SetParent(nullptr); }},
        {"middle back, placement not kept", [&] { middle.SetParent(&top, false); }},
        {"leaf looks at other", [&] { leaf.LookAt(other.Position()); }},
    };
    for (const auto& [name, change] : changes) {
        (void)leaf.Position(); // bring the cache up to date before each change
        change();
        for (const SceneNode* node : {&top, &middle, &leaf, &other}) {
            const Placement expected = Fresh(*node);
            EXPECT_TRUE(SameBits(node->Position(), expected.position)) << name << ": " << node->Name();
            EXPECT_TRUE(SameBits(node->Rotation(), expected.rotation)) << name << ": " << node->Name();
            EXPECT_TRUE(SameBits(node->LossyScale(), expected.scale)) << name << ": " << node->Name();
        }
    }
}

TEST_F(KeptStateTest, ActiveInHierarchyFollowsParentsAndMoves) {
    SceneNode& top = engine->CreateNode("Top");
    SceneNode& child = top.CreateChild("Child");
    SceneNode& shelf = engine->CreateNode("Shelf");
    shelf.SetActive(false);
    EXPECT_TRUE(child.ActiveInHierarchy());
    top.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    top.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    child.SetParent(&shelf);
    EXPECT_FALSE(child.ActiveInHierarchy());
    shelf.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(KeptStateTest, PassesSeeTheTreeAsItWasWhenTheyBeganAndItsNewOrderFromTheNextOn) {
    Recorder& a = AddRecorder("a");
    SceneNode& holder = engine->CreateNode("Holder");
    AddRecorder("b", &holder);
    Frames(1);
    auto updates = [&] {
        std::vector<std::string> found;
        for (const std::string& line : journal)
            if (line.find(":OnUpdate") != std::string::npos) found.push_back(line);
        journal.clear();
        return found;
    };
    updates();
    // In a frame, after a and b have had their update: a moves below b's node and a new root appears.
    DuringNextFrame([&] {
        a.Node().SetParent(&holder);
        AddRecorder("added");
    });
    EXPECT_THAT(updates(), ElementsAre("a:OnUpdate", "b:OnUpdate"));
    Frames(1);
    // Holder (b, then its child a), then the added root.
    EXPECT_THAT(updates(), ElementsAre("b:OnUpdate", "a:OnUpdate", "added:OnUpdate"));
}

// A second base puts the interface away from the start of the object, so a kept cast that
// forgot its offset would point into the Component part.
struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};
struct PlainPart : volley::Component {};
struct MarkedPart : volley::Component, Marker {};
struct DeeperPart : MarkedPart {
    double extra = 0.0;
};

TEST_F(KeptStateTest, KeptComponentCastsGiveWhatDynamicCastGives) {
    SceneNode& node = engine->CreateNode("Parts");
    std::vector<volley::Component*> parts{&node.AddComponent<PlainPart>(), &node.AddComponent<MarkedPart>(),
                                          &node.AddComponent<DeeperPart>()};
    // Asked again and again, in both constnesses: the first answer is computed, the rest kept.
    for (int round = 0; round < 3; ++round) {
        for (volley::Component* part : parts) {
            EXPECT_EQ(volley::ComponentCast<Marker>(part), dynamic_cast<Marker*>(part));
            EXPECT_EQ(volley::ComponentCast<MarkedPart>(part), dynamic_cast<MarkedPart*>(part));
            EXPECT_EQ(volley::ComponentCast<DeeperPart>(part), dynamic_cast<DeeperPart*>(part));
            const volley::Component* constant = part;
            EXPECT_EQ(volley::ComponentCast<Marker>(constant), dynamic_cast<const Marker*>(constant));
        }
    }
    Marker* first = node.GetComponent<Marker>();
    ASSERT_EQ(first, dynamic_cast<Marker*>(parts[1]));
    EXPECT_EQ(first->mark, 7);
    EXPECT_EQ(node.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(volley::ComponentCast<Marker>(static_cast<volley::Component*>(nullptr)), nullptr);
}

} // namespace
