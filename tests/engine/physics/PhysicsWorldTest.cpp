#include "engine/physics/PhysicsWorld.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SegmentDistance.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using namespace volley;
using physicstest::BodyKind;

namespace {

class PhysicsWorldTest : public physicstest::PhysicsTest {};

std::vector<std::string> Names(const std::vector<Ref<Collider>>& found) {
    std::vector<std::string> names;
    for (const Ref<Collider>& collider : found) names.push_back(collider->Node().Name());
    return names;
}

// [SECTION] Registration ------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, BodiesAndCollidersTakePartOnlyWhileActiveAndEnabled) {
    SceneNode& node = AddSphere("ball", Vec3{0, 0, 0}, 0.5f, BodyKind::BK_Dynamic, false);
    auto& collider = *node.GetComponent<SphereCollider>();
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(World().ColliderCount(), 1u);
    EXPECT_EQ(collider.AttachedRigidbody(), &Body(node));

    Body(node).SetEnabled(false);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr) << "a collider whose body is disabled is static";
    Body(node).SetEnabled(true);
    EXPECT_EQ(collider.AttachedRigidbody(), &Body(node));

    node.SetActive(false);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 0u);
    EXPECT_THAT(World().OverlapSphere(Vec3{0, 0, 0}, 1.0f), IsEmpty());
    node.SetActive(true);
    EXPECT_EQ(World().ColliderCount(), 1u);
    EXPECT_EQ(collider.AttachedRigidbody(), &Body(node)) << "re-linked whatever order the two re-enable in";
}

TEST_F(PhysicsWorldTest, DestroyedBodyLeavesTheWorldAndItsQueryResultsReadEmpty) {
    SceneNode& doomed = AddSphere("doomed", Vec3{0, 0, 0}, 0.5f, BodyKind::BK_Dynamic, false);
    AddSphere("keeper", Vec3{3, 0, 0}, 0.5f, BodyKind::BK_Dynamic, false);
    AddSphere("probe", Vec3{0, 0, 0}, 0.5f, BodyKind::BK_Kinematic, true);
    const std::vector<Ref<Collider>> found = World().OverlapSphere(Vec3{0, 0, 0}, 0.1f);
    ASSERT_EQ(found.size(), 2u);

    engine->Destroy(doomed);
    Step(3);
    EXPECT_EQ(World().BodyCount(), 2u);
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_THAT(Names(World().OverlapSphere(Vec3{0, 0, 0}, 0.1f)), ElementsAre("probe"));
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const Ref<Collider>& c) { return !c; }), 1);
}

// [SECTION] Trigger enters ------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TriggerEnterFiresOnceEachWayPerContactAndAgainAfterSeparating) {
    AddCapsule("wall", Vec3{0, 1, 0}, 0.5f, 2.0f, BodyKind::BK_Static, false);
    SceneNode& probe = AddSphere("probe", Vec3{-3, 1, 0}, 0.25f, BodyKind::BK_Kinematic, true);
    Step();
    EXPECT_THAT(enters, IsEmpty());

    Body(probe).MovePosition(Vec3{0, 1, 0});
    Step();
    EXPECT_THAT(enters, UnorderedElementsAre("wall<-probe", "probe<-wall"));
    enters.clear();
    Step(5);
    EXPECT_THAT(enters, IsEmpty()) << "not again while they stay overlapping";

    Body(probe).MovePosition(Vec3{0, 1, -3});
    Step(2);
    Body(probe).MovePosition(Vec3{0, 1, 0});
    Step();
    EXPECT_THAT(enters, UnorderedElementsAre("wall<-probe", "probe<-wall"));
}

TEST_F(PhysicsWorldTest, ContactNeedsABodyAndATriggerAndIsNotBrokenByDisablingMidContact) {
    // Two statics never touch, two solids never report.
    AddSphere("static trigger", Vec3{0, 0, 0}, 0.5f, BodyKind::BK_Static, true);
    AddSphere("static solid", Vec3{0, 0, 0}, 0.5f, BodyKind::BK_Static, false);
    AddSphere("solid a", Vec3{10, 0, 0}, 0.5f, BodyKind::BK_Kinematic, false);
    AddSphere("solid b", Vec3{10, 0, 0}, 0.5f, BodyKind::BK_Dynamic, false);
    Step(2);
    EXPECT_THAT(enters, IsEmpty());

    SceneNode& probe = AddSphere("probe", Vec3{20, 0, 0}, 0.5f, BodyKind::BK_Kinematic, true);
    AddSphere("target", Vec3{20, 0, 0}, 0.5f, BodyKind::BK_Static, false);
    Step();
    EXPECT_THAT(enters, UnorderedElementsAre("probe<-target", "target<-probe"));
    enters.clear();
    probe.GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    probe.GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_THAT(enters, UnorderedElementsAre("probe<-target", "target<-probe")) << "re-enabled inside counts as new";
}

TEST_F(PhysicsWorldTest, CallbacksMayDisableTheirOwnSideAndTheOwedCallsAreSkipped) {
    // The arrow's collider is made first, so its pairs dispatch to the arrow first.
    SceneNode& arrow = AddSphere("arrow", Vec3{0, 0, 0}, 0.2f, BodyKind::BK_Dynamic, true);
    AddCapsule("enemy1", Vec3{0, 0, 0.3f}, 0.3f, 2.0f, BodyKind::BK_Static, false);
    AddCapsule("enemy2", Vec3{0, 0, -0.3f}, 0.3f, 2.0f, BodyKind::BK_Static, false);
    arrow.GetComponent<physicstest::TriggerLog>()->onEnter = [&](Collider& other) {
        other.Node().SetLayer(Layer("UI"));
        arrow.SetActive(false);
        engine->Destroy(arrow);
    };
    Step(3);
    EXPECT_THAT(enters, ElementsAre("arrow<-enemy1"));
    EXPECT_EQ(World().ColliderCount(), 2u);
}

TEST_F(PhysicsWorldTest, TheLayerMatrixDecidesWhichPairsTouchAndPush) {
    UsePhysicsFile(R"({"ignore": [["Neutral", "Neutral"], ["CrowdProjectile", "Crowd"]]})");
    struct Case {
        const char* layerA;
        const char* layerB;
        bool bTouch;
    };
    const Case cases[] = {
        {"Neutral", "Neutral", false},  {"Neutral", "Crowd", true},         {"Crowd", "CrowdProjectile", false},
        {"CrowdProjectile", "Crowd", false}, {"CrowdProjectile", "EnemyPawn", true}, {"Crowd", "Crowd", true},
    };
    std::vector<std::pair<SceneNode*, SceneNode*>> solids;
    float x = 0.0f;
    for (const Case& c : cases) {
        x += 10.0f;
        const std::string name = std::string(c.layerA) + "+" + c.layerB;
        AddSphere("t:" + name, Vec3{x, 0, 0}, 0.5f, BodyKind::BK_Kinematic, true, c.layerA);
        AddSphere("s:" + name, Vec3{x, 0, 0.2f}, 0.5f, BodyKind::BK_Dynamic, false, c.layerB);
        solids.emplace_back(&AddSphere("a", Vec3{x, 0, 5}, 0.5f, BodyKind::BK_Dynamic, false, c.layerA),
                            &AddSphere("b", Vec3{x, 0, 5.2f}, 0.5f, BodyKind::BK_Dynamic, false, c.layerB));
    }
    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string name = std::string(c.layerA) + "+" + c.layerB;
        const bool bEntered = std::find(enters.begin(), enters.end(), "t:" + name + "<-s:" + name) != enters.end();
        EXPECT_EQ(bEntered, c.bTouch) << name;
        const SceneNode* a = solids[i].first;
        const SceneNode* b = solids[i].second;
        const float gap = Vec3::Distance(a->Position(), b->Position());
        if (c.bTouch) EXPECT_NEAR(gap, 1.0f, 1e-4f) << name << " pushed apart";
        else EXPECT_NEAR(gap, 0.2f, 1e-4f) << name << " left overlapping";
    }
}

// [SECTION] Push-apart --------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, OnlyDynamicBodiesGiveWayAndTwoShareThePushByMass) {
    struct Case {
        BodyKind kindA;
        BodyKind kindB;
        float massA;
        float moveA; // along x; the pair starts 0.4 too close
        float moveB;
    };
    const Case cases[] = {
        {BodyKind::BK_Dynamic, BodyKind::BK_Static, 1.0f, -0.4f, 0.0f},
        {BodyKind::BK_Dynamic, BodyKind::BK_Kinematic, 1.0f, -0.4f, 0.0f},
        {BodyKind::BK_Kinematic, BodyKind::BK_Static, 1.0f, 0.0f, 0.0f},
        {BodyKind::BK_Dynamic, BodyKind::BK_Dynamic, 1.0f, -0.2f, 0.2f},
        {BodyKind::BK_Dynamic, BodyKind::BK_Dynamic, 3.0f, -0.1f, 0.3f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        z += 10.0f;
        SceneNode& a = AddCapsule("a", Vec3{0, 1, z}, 0.5f, 2.0f, c.kindA, false);
        SceneNode& b = AddSphere("b", Vec3{0.6f, 1.5f, z}, 0.5f, c.kindB, false);
        if (c.kindA != BodyKind::BK_Static) Body(a).SetMass(c.massA);
        Step();
        EXPECT_NEAR(a.Position().x, c.moveA, 1e-4f) << "case at z " << z;
        EXPECT_NEAR(b.Position().x - 0.6f, c.moveB, 1e-4f) << "case at z " << z;
        EXPECT_FLOAT_EQ(a.Position().y, 1.0f) << "side by side: pushed sideways only";
        engine->Destroy(a);
        engine->Destroy(b);
        Step();
    }
}

TEST_F(PhysicsWorldTest, ACrowdFollowingOnePointSpreadsInsteadOfCollapsing) {
    std::vector<SceneNode*> crowd;
    for (int i = 0; i < 30; ++i) {
        const float angle = static_cast<float>(i) * 0.7f;
        const float ring = 1.0f + 0.1f * static_cast<float>(i);
        crowd.push_back(&AddCapsule("archer", Vec3{ring * std::cos(angle), 0, ring * std::sin(angle)}, 0.3f, 1.8f,
                                    BodyKind::BK_Dynamic, false, "Crowd"));
    }
    // One archer starts exactly on another: no direction between them, still spread.
    crowd.push_back(&AddCapsule("twin", crowd[0]->Position(), 0.3f, 1.8f, BodyKind::BK_Dynamic, false, "Crowd"));
    for (int step = 0; step < 150; ++step) {
        for (SceneNode* archer : crowd) Body(*archer).MovePosition(Vec3::Lerp(archer->Position(), Vec3::Zero(), 0.2f));
        Step();
    }
    float closest = 1e9f;
    float farthest = 0.0f;
    for (size_t i = 0; i < crowd.size(); ++i) {
        farthest = std::max(farthest, crowd[i]->Position().Length());
        for (size_t j = i + 1; j < crowd.size(); ++j)
            closest = std::min(closest, Vec3::Distance(crowd[i]->Position(), crowd[j]->Position()));
    }
    // Without pushing they would all sit on the point; a strong pull leaves some overlap.
    EXPECT_GT(closest, 0.4f) << "diameter 0.6";
    EXPECT_LT(farthest, 3.5f) << "still a tight crowd around the point";
}

TEST_F(PhysicsWorldTest, TwoBodiesOnOneSpotPartTheSameWayHoweverManyObjectsCameBefore) {
    // Where the first of two dynamic spheres put on one spot goes in a step, in a scene after
    // one that made `earlier` objects: the run's object count must not steer the push.
    auto parted = [&](int earlier) {
        UsePhysicsFile("");
        for (int i = 0; i < earlier; ++i) engine->CreateNode("earlier");
        engine->NewScene("level");
        SceneNode& a = AddSphere("a", Vec3{0, 1, 0}, 0.5f, BodyKind::BK_Dynamic, false);
        AddSphere("b", Vec3{0, 1, 0}, 0.5f, BodyKind::BK_Dynamic, false);
        Step();
        return a.Position();
    };
    const Vec3 first = parted(0);
    ASSERT_NEAR(Vec3::Distance(first, Vec3{0, 1, 0}), 0.5f, 1e-4f) << "half the overlap each";
    for (int earlier : {1, 2, 3, 250})
        EXPECT_TRUE(Vec3::ExactlyEquals(parted(earlier), first)) << earlier << " objects before";
}

// [SECTION] Sweeping ---------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, FastSmallSphereCannotPassThroughACapsuleBetweenSteps) {
    struct Case {
        const char* what;
        float offsetX;      // arrow's sideways distance from the capsule's axis
        float arrowSpeed;   // along +z, units per second
        float arrowStartZ;
        float capsuleStep;  // capsule's motion along z per step
        float capsuleStartZ;
        bool bHit;
    };
    // Capsule radius 0.3, arrow radius 0.1: they touch within 0.4 of the axis. Every case is
    // placed so that no step ends with the two overlapping.
    const Case cases[] = {
        {"grazing chord shorter than a step", 0.35f, 20.0f, -0.2f, 0.0f, 0.0f, true},
        {"head-on at 60", 0.0f, 60.0f, -0.6f, 0.0f, 0.0f, true},
        {"both moving, towards each other", 0.0f, 40.0f, -0.9f, -0.4f, 0.9f, true},
        {"capsule runs over a resting sphere", 0.0f, 0.0f, 0.0f, -1.2f, 0.6f, true},
        {"passes beside", 0.45f, 20.0f, -0.2f, 0.0f, 0.0f, false},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        y += 20.0f;
        enters.clear();
        SceneNode& capsule =
            AddCapsule("enemy", Vec3{0, y, c.capsuleStartZ}, 0.3f, 2.0f, BodyKind::BK_Kinematic, false, "EnemyPawn");
        SceneNode& arrow =
            AddSphere("arrow", Vec3{c.offsetX, y, c.arrowStartZ}, 0.1f, BodyKind::BK_Dynamic, true, "CrowdProjectile");
        Body(arrow).SetVelocity(Vec3{0, 0, c.arrowSpeed});
        for (int step = 0; step < 3; ++step) {
            Body(capsule).MovePosition(capsule.Position() + Vec3{0, 0, c.capsuleStep});
            Step();
        }
        const bool bHit = std::find(enters.begin(), enters.end(), "arrow<-enemy") != enters.end();
        EXPECT_EQ(bHit, c.bHit) << c.what;
        engine->Destroy(capsule);
        engine->Destroy(arrow);
        Step();
    }
}

// [SECTION] Integration --------------------------------------------------------------------------

Vec3 LaunchVelocity(Vec3 from, Vec3 to, float angleDegrees, float g) {
    const Vec3 flat{to.x - from.x, 0, to.z - from.z};
    const float d = flat.Length();
    const float a = angleDegrees * DEG2RAD;
    const float dy = from.y - to.y;
    const float speed = d * std::sqrt(g) * std::sqrt(1.0f / std::cos(a)) /
                        std::sqrt(2.0f * d * std::sin(a) + 2.0f * dy * std::cos(a));
    return flat.Normalized() * (speed * std::cos(a)) + Vec3{0, speed * std::sin(a), 0};
}

float DistanceToSegment(Vec3 point, Vec3 a, Vec3 b) {
    const SegmentPoints near = ClosestPointsOnSegments(point, point, a, b);
    return Vec3::Distance(near.onFirst, near.onSecond);
}

TEST_F(PhysicsWorldTest, ABallisticLaunchPassesThroughItsAimPoint) {
    struct Case {
        Vec3 from;
        Vec3 to;
        float angle;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 1, 10}, 45.0f},    // archer, level ground
        {{0, 1.5f, 0}, {3, 0, 12}, 45.0f}, // archer, lower and to the side
        {{0, 2, 20}, {-1, 0.5f, 5}, 60.0f}, // enemy throw, backwards along z
    };
    for (const Case& c : cases) {
        SceneNode& arrow = AddSphere("arrow", c.from, 0.1f, BodyKind::BK_Dynamic, true, "CrowdProjectile");
        Rigidbody& body = Body(arrow);
        body.SetUseGravity(true);
        body.SetMass(2.0f);
        body.AddImpulse(LaunchVelocity(c.from, c.to, c.angle, World().Gravity().Length()) * body.Mass());
        float nearest = 1e9f;
        for (int step = 0; step < 300 && arrow.Position().y > -5.0f; ++step) {
            const Vec3 before = arrow.Position();
            Step();
            nearest = std::min(nearest, DistanceToSegment(c.to, before, arrow.Position()));
        }
        EXPECT_LT(nearest, 0.05f) << "aim " << c.to;
        engine->Destroy(arrow);
        Step();
    }
}

TEST_F(PhysicsWorldTest, KinematicConstraintsDragAndForcesShapeTheMotion) {
    SceneNode& kinematic = AddSphere("kinematic", Vec3{0, 0, 0}, 0.1f, BodyKind::BK_Kinematic, false);
    Body(kinematic).SetUseGravity(true);
    Body(kinematic).SetVelocity(Vec3{1, 0, 0});
    SceneNode& rail = AddSphere("rail", Vec3{10, 5, 0}, 0.1f, BodyKind::BK_Dynamic, false);
    Body(rail).SetUseGravity(true);
    RigidbodyConstraints frozenY;
    frozenY.freezePositionY = true;
    Body(rail).SetConstraints(frozenY);
    Body(rail).SetVelocity(Vec3{1, 3, 0});
    SceneNode& dragged = AddSphere("dragged", Vec3{20, 0, 0}, 0.1f, BodyKind::BK_Dynamic, false);
    Body(dragged).SetDrag(5.0f);
    Body(dragged).SetVelocity(Vec3{0, 0, 2});
    SceneNode& pushed = AddSphere("pushed", Vec3{30, 0, 0}, 0.1f, BodyKind::BK_Dynamic, false);
    Body(pushed).SetMass(2.0f);
    Body(pushed).AddForce(Vec3{10, 0, 0});

    Step();
    EXPECT_EQ(kinematic.Position(), Vec3(0, 0, 0)) << "kinematic bodies ignore velocity and gravity";
    EXPECT_FLOAT_EQ(rail.Position().y, 5.0f);
    EXPECT_FLOAT_EQ(rail.Position().x, 10.02f);
    EXPECT_FLOAT_EQ(Body(dragged).Velocity().z, 2.0f / 1.1f);
    EXPECT_FLOAT_EQ(Body(pushed).Velocity().x, 0.1f);
    Step();
    EXPECT_FLOAT_EQ(Body(pushed).Velocity().x, 0.1f) << "a force lasts one step";

    Body(pushed).SetMass(0.0f);
    Body(pushed).AddImpulse(Vec3{1, 0, 0});
    EXPECT_TRUE(std::isfinite(Body(pushed).Velocity().x)) << "zero mass is clamped, never a division by zero";
}

// [SECTION] Queries and shapes ----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, OverlapSphereFindsEnabledCollidersOnTheMaskedLayers) {
    AddCapsule("enemy", Vec3{1.2f, 1, 0}, 0.5f, 2.0f, BodyKind::BK_Dynamic, false, "EnemyPawn");
    AddSphere("member", Vec3{0, 0, 1.5f}, 0.5f, BodyKind::BK_Static, true, "Crowd"); // exactly touching
    AddSphere("far", Vec3{0, 0, 1.6f}, 0.5f, BodyKind::BK_Static, false, "EnemyPawn");
    AddSphere("wall", Vec3{0, 0, -1}, 0.5f, BodyKind::BK_Static, false, "Default");
    SceneNode& off = AddSphere("disabled", Vec3{0, 0, 0}, 0.5f, BodyKind::BK_Static, false, "EnemyPawn");
    off.GetComponent<SphereCollider>()->SetEnabled(false);

    struct Case {
        LayerMask mask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {LayerMask::FromNames({"EnemyPawn", "Crowd"}), {"enemy", "member"}},
        {LayerMask::FromNames({"EnemyPawn"}), {"enemy"}},
        {LayerMask::FromNames({"Nonexistent"}), {}},
        {LayerMask::All(), {"enemy", "member", "wall"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = Names(World().OverlapSphere(Vec3{0, 0, 0}, 1.0f, c.mask));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << "mask " << c.mask.bits;
    }
}

TEST_F(PhysicsWorldTest, ShapesFollowTheNodesScaleAndBoundsGiveTheClosestPoint) {
    SceneNode& parent = engine->CreateNode("parent");
    parent.SetLocalScale(Vec3{2, 3, 2});
    SceneNode& node = engine->CreateNode("child", &parent);
    node.SetLocalPosition(Vec3{1, 0, 0});
    auto& capsule = node.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(0.5f); // shorter than its diameter: a sphere
    capsule.SetCenter(Vec3{0, 1, 0});
    const ColliderShape shape = capsule.WorldShape();
    EXPECT_EQ(shape.bottom, Vec3(2, 3, 0));
    EXPECT_EQ(shape.top, Vec3(2, 3, 0)) << "height 0.5 * 3 is below the diameter 2";
    EXPECT_FLOAT_EQ(shape.radius, 1.0f);
    EXPECT_EQ(capsule.ClosestPointOnBounds(Vec3{10, 3, 0}), Vec3(3, 3, 0));
    EXPECT_EQ(capsule.ClosestPointOnBounds(Vec3{2, 3, 0.5f}), Vec3(2, 3, 0.5f)) << "inside: the point itself";
}

TEST_F(PhysicsWorldTest, ScenesAuthorBodiesAndCollidersByName) {
    assets.Write("build.json", std::string(R"({"scenes": ["level.json"], "layers": )") + physicstest::LAYERS + "}");
    assets.Write("level.json", R"({"nodes": [
        {"name": "archer", "layer": "Crowd", "components": [
            {"type": "Rigidbody", "mass": 2, "drag": 0.2, "bUseGravity": false, "bIsKinematic": true,
             "constraints": {"freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true}},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "bIsTrigger": true}]},
        {"name": "arrow", "position": [0, 0.9, 0], "components": [
            {"type": "SphereCollider", "radius": 0.1}]}]})");
    MakeEngine(assets.Path());
    engine->LoadScene(0);
    auto* body = engine->FindFirst<Rigidbody>();
    auto* capsule = engine->FindFirst<CapsuleCollider>();
    ASSERT_TRUE(body && capsule);
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation());
    EXPECT_TRUE(capsule->IsTrigger());
    EXPECT_FLOAT_EQ(capsule->WorldShape().top.y, 1.5f);
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_THAT(Names(World().OverlapSphere(Vec3{0, 0.9f, 0}, 0.01f, LayerMask::FromNames({"Crowd"}))),
                ElementsAre("archer"));
}

} // namespace
