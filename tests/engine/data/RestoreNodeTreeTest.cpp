/*
 * Checks that RestoreNodeTree brings a changed copy of a template back to the template's state,
 * and that it refuses a tree of another shape. Each test builds a tree by hand, moves it into a
 * Template, clones it, alters the clone and then restores it against the template's root.
 */
#include "support/EngineFixture.h"
#include "support/IgnoringFieldVisitor.h"

#include "game/effects/ParticleController.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <memory>

using testsupport::EngineTest;
using volley::SceneNode;

namespace {

// Points a component's Ref field named `field` at `target`, as a data file would.
class PointRef final : public testsupport::IgnoringFieldVisitor {
public:
    // The target is kept as a plain pointer and is not owned, so it must outlive the visit. Null
    // is allowed and clears the reference.
    PointRef(const char* fieldName, const volley::Object* refTarget) : field(fieldName), target(refTarget) {}
    // Describe offers every reference of the component, so the name picks the one to change.
    void VisitRef(const char* name, volley::RefBase& value, const volley::RefTypeInfo&) override {
        if (std::string(name) == field) value.Set(target);
    }

private:
    std::string field;
    const volley::Object* target;
};

class RestoreNodeTreeTest : public EngineTest {};

TEST_F(RestoreNodeTreeTest, PutsFieldsAndFlagsBackWithInnerReferencesOnTheInstance) {
    auto root = std::make_unique<SceneNode>("Effect");
    SceneNode& child = root->CreateChild("Sparks");
    volley::ParticleSystem& sparks = child.AddComponent<volley::ParticleSystem>();
    sparks.burstCount = 12;
    ParticleController& controller = root->AddComponent<ParticleController>();
    // The reference is set through Describe and has to be in place before the tree moves into the
    // template, so that the clone starts with a matching inner reference.
    PointRef point("particleParent", &sparks);
    controller.Describe(point);
    const volley::Template effect("Effect", std::move(root));

    std::unique_ptr<SceneNode> instance = effect.CloneTree();
    SceneNode& copiedChild = instance->Child(0);
    auto& copiedSparks = *copiedChild.GetComponent<volley::ParticleSystem>();
    auto& copiedController = *instance->GetComponent<ParticleController>();
    // One change of each sort follows: a field, the enabled flag, the active flag, the name and a
    // reference set to null. Each is checked again after the restore.
    copiedSparks.burstCount = 99;
    copiedSparks.SetEnabled(false);
    copiedChild.SetActive(false);
    copiedChild.SetName("renamed");
    PointRef astray("particleParent", nullptr);
    copiedController.Describe(astray);

    ASSERT_TRUE(volley::RestoreNodeTree(effect.Root(), *instance));
    EXPECT_EQ(copiedSparks.burstCount, 12);
    EXPECT_TRUE(copiedSparks.Enabled());
    EXPECT_TRUE(copiedChild.ActiveSelf());
    EXPECT_EQ(copiedChild.Name(), "Sparks");
    EXPECT_EQ(copiedController.ParticleParent().UnsafeGet(), &copiedSparks) << "the instance's own system, not the template's";
}

TEST_F(RestoreNodeTreeTest, ADifferentShapeIsRefusedAndLeftAlone) {
    auto root = std::make_unique<SceneNode>("Box");
    root->AddComponent<volley::MeshRenderer>();
    const volley::Template box("Box", std::move(root));

    // One child too many makes the shapes differ. The new name differs from the template's "Box",
    // so finding "kept" afterwards shows that the refusal came before anything was written.
    std::unique_ptr<SceneNode> extraChild = box.CloneTree();
    extraChild->CreateChild("extra");
    extraChild->SetName("kept");
    EXPECT_FALSE(volley::RestoreNodeTree(box.Root(), *extraChild));
    EXPECT_EQ(extraChild->Name(), "kept");

    // Here the node name and the number of components match, and only the component type differs.
    std::unique_ptr<SceneNode> otherType = std::make_unique<SceneNode>("Box");
    otherType->AddComponent<volley::ParticleSystem>();
    EXPECT_FALSE(volley::RestoreNodeTree(box.Root(), *otherType));
}

} // namespace
