/*
 * Follows the colour of rendered objects as they share a material or get one of their own. Crates
 * made from one template share the material loaded from the asset store until OwnMaterial gives a
 * renderer its private copy. From then on edits to either side must not reach the other, and
 * setting a new shared material drops the copy.
 */
#include "support/EngineFixture.h"

#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using volley::Color;
using volley::Material;
using volley::MeshRenderer;
using volley::Ref;

namespace {

class MeshRendererTest : public testsupport::EngineTest {
protected:
    // The base setup runs first, and the asset files are written before the engine is made on
    // their folder.
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("build.json", R"({"scenes": []})");
        assets.Write("data/materials/red.json", R"({"type": "Material", "color": "#ff0000"})");
        assets.Write("data/materials/blue.json", R"({"type": "Material", "color": "#0000ff"})");
        assets.Write("templates/crate.json",
                     R"({"name": "Crate", "components": [{"type": "MeshRenderer", "material": "materials/red"}]})");
        MakeEngine(assets.Path());
    }
    // Each call makes another object from the same template, so the crates share a material but
    // not a renderer.
    MeshRenderer& Crate() {
        const volley::Template& crate = engine->Assets().LoadTemplate("crate");
        return *engine->Instantiate(crate, volley::Vec3{}, volley::Quat::Identity()).GetComponent<MeshRenderer>();
    }

    testsupport::TempDir assets;
};

TEST_F(MeshRendererTest, AnOwnMaterialColoursOneObjectAndLeavesTheSharedOneAlone) {
    MeshRenderer& first = Crate();
    MeshRenderer& second = Crate();
    // The store hands back the very object the crates use, which is why a change to it later shows
    // on the second crate.
    Material& shared = engine->Assets().Load<Material>("materials/red");
    EXPECT_FALSE(first.HasOwnMaterial());

    Material& own = first.OwnMaterial();
    EXPECT_EQ(&first.OwnMaterial(), &own) << "made once, then the same one";
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(own.color, Color::Red()) << "starts as a copy of the shared material";
    own.color = Color::Green();
    EXPECT_EQ(first.BaseColor(), Color::Green());
    EXPECT_EQ(second.BaseColor(), Color::Red());
    EXPECT_EQ(shared.color, Color::Red());
    EXPECT_FALSE(second.HasOwnMaterial());

    // The second crate picks this up at once, while the first reads its copy and stays green.
    shared.color = Color::Yellow();
    EXPECT_EQ(second.BaseColor(), Color::Yellow()) << "the others still follow the shared material";
    EXPECT_EQ(first.BaseColor(), Color::Green());
    EXPECT_EQ(Crate().BaseColor(), Color::Yellow()) << "a new object from the template has no own material";

    first.SetMaterial(&engine->Assets().Load<Material>("materials/blue"));
    EXPECT_FALSE(first.HasOwnMaterial()) << "a new shared material replaces the own one";
    EXPECT_EQ(first.BaseColor(), Color::Blue());
}

TEST_F(MeshRendererTest, AnOwnMaterialWithoutASharedOneStartsFromTheDefaultAndDiesWithItsRenderer) {
    volley::SceneNode& node = engine->CreateNode("Bare");
    MeshRenderer& bare = node.AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.OwnMaterial().color, MeshRenderer::DEFAULT_COLOR);
    // The reference is taken while the renderer exists and read after the node is destroyed and a
    // frame has run, so it must notice that its target is gone.
    const Ref<Material> own(&bare.OwnMaterial());
    engine->Destroy(node);
    Frames(1);
    EXPECT_FALSE(own) << "a reference to it reads empty, never dangling";
}

} // namespace
