#include "support/EngineFixture.h"

#include "engine/animation/Animator.h"
#include "engine/data/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

using volley::PrimitiveShape;
using volley::SceneNode;
using volley::Vec3;

namespace {

class RendererDataTest : public testsupport::EngineTest {};

TEST_F(RendererDataTest, RenderersLoadFromATemplateAndCloneEachField) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": []})");
    assets.Write("data/materials/red.json", R"({"type": "Material", "color": "#ff0000"})");
    assets.Write("data/animators/blink.json",
                 R"({"type": "AnimatorController", "states": [{"name": "Open", "loop": true}]})");
    assets.Write("templates/archer.json", R"({"name": "Archer", "components": [
        {"type": "MeshRenderer", "shape": "Cone", "material": "materials/red", "size": [2, 3, 4], "offset": [0, 1, 0]},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]], "width": 0.5, "color": [0, 0, 1],
         "useWorldSpace": false},
        {"type": "ParticleSystem", "duration": 2, "looping": false, "playOnAwake": false,
         "startLifetime": {"mode": "TwoConstants", "constantMin": 0.5, "constantMax": 1.5}, "burstCount": 4},
        {"type": "Animator", "controller": "animators/blink", "speed": 2}],
      "children": [{"name": "Model", "components": [{"type": "SkinnedMeshRenderer", "material": "materials/red"}]}]})");
    // The files must already be on disk here, since the engine is pointed at this folder and the
    // template names its material and controller by path inside it.
    MakeEngine(assets.Path());

    const volley::Template& archer = engine->Assets().LoadTemplate("archer");
    SceneNode& node = engine->Instantiate(archer, Vec3{5, 0, 0}, volley::Quat::Identity());

    const auto* mesh = node.GetComponent<volley::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Shape(), PrimitiveShape::PS_Cone);
    EXPECT_EQ(mesh->BaseColor(), volley::Color::Red());
    EXPECT_EQ(mesh->Size(), (Vec3{2, 3, 4}));
    EXPECT_EQ(mesh->Offset(), (Vec3{0, 1, 0}));

    const auto* line = node.GetComponent<volley::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 2);
    // With useWorldSpace false the stored point is local: (1, 2, 3) on a node placed at (5, 0, 0)
    // gives (6, 2, 3).
    EXPECT_EQ(line->WorldPosition(1), (Vec3{6, 2, 3})) << "local points go through the node";
    EXPECT_FLOAT_EQ(line->Width(), 0.5f);

    const auto* particles = node.GetComponent<volley::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->IsPlaying()) << "playOnAwake false";
    // In TwoConstants mode the upper bound comes from constantMax, so 1.5 and not 0.5.
    EXPECT_FLOAT_EQ(particles->StartLifetimeMax(), 1.5f);
    EXPECT_EQ(particles->burstCount, 4);

    const auto* animator = node.GetComponent<volley::Animator>();
    ASSERT_NE(animator, nullptr);
    // No frame has run yet, so the controller's single state is already current once Instantiate
    // returns.
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);

    auto* body = node.GetComponentInChildren<volley::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Shape(), PrimitiveShape::PS_Capsule) << "a character body defaults to a capsule";
    // The skinned renderer sits on the Model child: the search through children finds it, while
    // the plain lookup stays on the node itself.
    EXPECT_EQ(node.GetComponent<volley::SkinnedMeshRenderer>(), nullptr);
}

TEST_F(RendererDataTest, LinePointsOutsideTheCountAreRefused) {
    auto& line = engine->CreateNode("Trajectory").AddComponent<volley::LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(2, Vec3{0, 10, 0});
    EXPECT_EQ(line.Position(2), (Vec3{0, 10, 0}));
    EXPECT_THROW(line.SetPosition(3, Vec3{}), std::out_of_range);
    // A negative index is refused like one past the end, so it can't wrap into a valid slot.
    EXPECT_THROW(line.SetPosition(-1, Vec3{}), std::out_of_range);
    // A negative count is treated as zero and empties the line instead of throwing.
    line.SetPositionCount(-2);
    EXPECT_EQ(line.PositionCount(), 0);
}

// The crowd's aiming line: three points, the middle one 10 up, drawn as the arc they steer.
TEST_F(RendererDataTest, ACurvedLineRunsFromTheFirstToTheLastPointBelowItsMiddleOne) {
    auto& line = engine->CreateNode("Trajectory").AddComponent<volley::LineRenderer>();
    line.SetCurved(true);
    line.SetPositionCount(3);
    line.SetPosition(0, Vec3{0, 0, 0});
    line.SetPosition(1, Vec3{5, 10, 0});
    line.SetPosition(2, Vec3{10, 0, 0});
    EXPECT_EQ(line.CurvePoint(0.0f), (Vec3{0, 0, 0}));
    EXPECT_EQ(line.CurvePoint(1.0f), (Vec3{10, 0, 0})) << "it ends where the arrows land";
    EXPECT_EQ(line.CurvePoint(0.5f), (Vec3{5, 5, 0})) << "the peak is half as high as the middle point";
    EXPECT_EQ(line.CurvePoint(2.0f), (Vec3{10, 0, 0})) << "t outside [0, 1] is clamped";
    float highest = 0.0f;
    for (int i = 0; i <= 20; ++i) highest = std::max(highest, line.CurvePoint(static_cast<float>(i) / 20.0f).y);
    EXPECT_FLOAT_EQ(highest, 5.0f);
    line.SetPositionCount(0);
    EXPECT_THROW(line.CurvePoint(0.5f), std::out_of_range) << "no point, no curve";
}

} // namespace
