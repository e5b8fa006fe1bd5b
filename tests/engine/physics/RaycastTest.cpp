#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Camera.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using namespace volley;
using physicstest::BodyKind;

namespace {

class RaycastTest : public physicstest::PhysicsTest {
protected:
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) names.push_back(hit.collider->Node().Name());
        return names;
    }
};

struct ShapeCase {
    const char* what;
    bool bCapsule;
    Vec3 origin;
    Vec3 direction;
    std::optional<float> distance; // none: a miss
    Vec3 normal;
};

TEST_F(RaycastTest, RaysEnterSpheresAndCapsulesWhereTheirSurfaceIs) {
    // A sphere of radius 1 and an upright capsule of radius 0.5, 3 tall (its end balls centred
    // at y = -1 and 1), both at (0, 0, 5).
    const ShapeCase cases[] = {
        {"sphere head on", false, {0, 0, 0}, {0, 0, 1}, 4.0f, {0, 0, -1}},
        {"sphere off centre", false, {0.6f, 0, 0}, {0, 0, 1}, 4.2f, {0.6f, 0, -0.8f}},
        {"sphere behind the ray", false, {0, 0, 0}, {0, 0, -1}, std::nullopt, {}},
        {"sphere passed by", false, {1.5f, 0, 0}, {0, 0, 1}, std::nullopt, {}},
        {"sphere around the origin", false, {0, 0, 5.5f}, {0, 0, 1}, std::nullopt, {}},
        {"capsule side", true, {0, 0.9f, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"capsule top ball", true, {0, 1.3f, 0}, {0, 0, 1}, 4.6f, {0, 0.6f, -0.8f}},
        {"capsule above its top", true, {0, 1.6f, 0}, {0, 0, 1}, std::nullopt, {}},
        {"capsule down its axis", true, {0, 10, 5}, {0, -1, 0}, 8.5f, {0, 1, 0}},
        {"capsule up its axis", true, {0, -10, 5}, {0, 1, 0}, 8.5f, {0, -1, 0}},
        {"capsule slanting onto the side", true, {0, 0, 0}, Vec3{0, 0.5f, 4.5f}.Normalized(),
         Vec3{0, 0.5f, 4.5f}.Length(), {0, 0, -1}},
        {"capsule around the origin", true, {0, 1.2f, 5}, {0, 0, 1}, std::nullopt, {}},
    };
    SceneNode& sphere = AddSphere("sphere", Vec3{0, 0, 5}, 1.0f, BodyKind::BK_Static, false);
    SceneNode& capsule = AddCapsule("capsule", Vec3{0, 0, 5}, 0.5f, 3.0f, BodyKind::BK_Static, false);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        sphere.SetActive(!c.bCapsule);
        capsule.SetActive(c.bCapsule);
        const std::optional<RaycastHit> hit = World().Raycast(Ray{c.origin, c.direction});
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
        EXPECT_EQ(&hit->collider->Node(), c.bCapsule ? &capsule : &sphere);
        EXPECT_NEAR((hit->point - (c.origin + c.direction * *c.distance)).Length(), 0.0f, 1e-4f);
        EXPECT_NEAR((hit->normal - c.normal).Length(), 0.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, HitsComeNearestFirstWithinTheMaskAndTheDistance) {
    AddSphere("far", Vec3{0, 0, 20}, 1.0f, BodyKind::BK_Static, false);
    AddSphere("near trigger", Vec3{0, 0, 5}, 1.0f, BodyKind::BK_Dynamic, true);
    AddCapsule("middle", Vec3{0, 0, 10}, 0.5f, 2.0f, BodyKind::BK_Kinematic, false, "Crowd");
    SceneNode& off = AddSphere("switched off", Vec3{0, 0, 7}, 1.0f, BodyKind::BK_Static, false);
    off.GetComponent<SphereCollider>()->SetEnabled(false);
    AddSphere("aside", Vec3{5, 0, 10}, 1.0f, BodyKind::BK_Static, false);
    AddSphere("scaled", Vec3{2.5f, 0, 10}, 1.0f, BodyKind::BK_Static, false).SetLocalScale(Vec3{3, 3, 3});
    const Ray ray{Vec3{0, 0, 0}, Vec3{0, 0, 1}};

    EXPECT_THAT(Names(World().RaycastAll(ray)), ElementsAre("near trigger", "scaled", "middle", "far"))
        << "triggers are hit; scaled to radius 3, a sphere 2.5 aside reaches the ray";
    EXPECT_THAT(Names(World().RaycastAll(ray, 9.6f)), ElementsAre("near trigger", "scaled", "middle"));
    EXPECT_THAT(Names(World().RaycastAll(ray, 9.4f)), ElementsAre("near trigger", "scaled"));
    EXPECT_THAT(Names(World().RaycastAll(ray, 100.0f, LayerMask::FromNames({"Crowd"}))), ElementsAre("middle"));
    EXPECT_THAT(World().RaycastAll(ray, 100.0f, LayerMask::None()), IsEmpty());
    EXPECT_EQ(World().Raycast(ray, 100.0f, LayerMask::FromNames({"Default"}))->collider->Node().Name(),
              "near trigger");
    EXPECT_THAT(World().RaycastAll(Ray{Vec3{0, 0, 0}, Vec3::Zero()}), IsEmpty()) << "no direction, no hit";
}

TEST_F(RaycastTest, AScreenPointCastsThroughTheMainCamera) {
    EXPECT_THAT(World().RaycastFromScreen(Vec2{270, 480}), IsEmpty()) << "no camera yet";

    engine->GetInput().SetScreenSize(540, 960);
    SceneNode& eye = engine->CreateNode("Main Camera");
    eye.SetTag("MainCamera");
    eye.SetPosition(Vec3{0, 10, -10});
    eye.SetRotation(Quat::Euler(45, 0, 0));
    Camera& camera = eye.AddComponent<Camera>();
    // A decoy camera that is not the main one sees nothing of these.
    engine->CreateNode("Other Camera").AddComponent<Camera>();

    AddSphere("centre", Vec3{0, 0, 0}, 1.0f, BodyKind::BK_Static, false);
    AddSphere("in front", Vec3{0, 5, -5}, 0.5f, BodyKind::BK_Static, false);
    AddCapsule("left", Vec3{-4, 1, 2}, 0.5f, 2.0f, BodyKind::BK_Static, false);

    const Vec3 centre = camera.WorldToScreenPoint(Vec3{0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 0.5f);
    EXPECT_NEAR(centre.y, 480.0f, 0.5f);
    EXPECT_THAT(Names(World().RaycastFromScreen(Vec2{centre.x, centre.y})), ElementsAre("in front", "centre"));
    const Vec3 left = camera.WorldToScreenPoint(Vec3{-4, 1, 2});
    EXPECT_THAT(Names(World().RaycastFromScreen(Vec2{left.x, left.y})), ElementsAre("left"));
    EXPECT_THAT(World().RaycastFromScreen(Vec2{530, 10}), IsEmpty());
    EXPECT_THAT(Names(World().RaycastFromScreen(Vec2{centre.x, centre.y}, LayerMask::None())), IsEmpty());
}

} // namespace
