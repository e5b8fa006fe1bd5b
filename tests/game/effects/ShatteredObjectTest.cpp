/*
 * Checks an object that breaks into pieces when something enters its trigger. MakeVase builds it
 * with frozen pieces, Touch sends the trigger event directly without moving a body there, and the
 * tests then follow the pieces by game time through falling, shrinking and removal.
 */
#include "support/EngineFixture.h"

#include "game/effects/ShatteredObject.h"
#include "game/effects/ShatteredPieceController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

using testsupport::EngineTest;

namespace {

class ShatteredObjectTest : public EngineTest {
protected:
    /// A vase on a stand at (0, 5, 0): its trigger on the root, the intact model and three pieces
    /// on the "Pieces" child.
    ShatteredObject& MakeVase() {
        SceneNode& vase = engine->CreateNode("Vase");
        vase.SetActive(false);
        vase.SetPosition({0, 5, 0});
        vase.AddComponent<volley::SphereCollider>().SetTrigger(true);
        SceneNode& model = vase.CreateChild("Pieces");
        model.SetLocalPosition({1, 0, 0});
        model.AddComponent<volley::MeshRenderer>();
        for (int i = 0; i < 3; ++i) {
            SceneNode& piece = model.CreateChild("Piece");
            piece.SetLocalPosition({0, static_cast<float>(i) * 0.3f, 0});
            piece.AddComponent<volley::Rigidbody>();
            piece.AddComponent<volley::SphereCollider>().SetRadius(0.1f);
            // A Ref turns false once its node is destroyed, which is how the tests see that a
            // piece has gone. The vector only grows, so call MakeVase once in each test.
            pieces.push_back(&piece);
        }
        auto& shattered = vase.AddComponent<ShatteredObject>();
        // The parent is set before activation, so the component knows its pieces when it wakes and
        // can freeze them.
        shattered.SetShatteredParent(&model);
        vase.SetActive(true);
        return shattered;
    }
    void Touch(ShatteredObject& shattered) {
        SceneNode& ball = engine->CreateNode("Ball");
        engine->DispatchTriggerEnter(shattered.Node(), ball.AddComponent<volley::SphereCollider>());
    }

    std::vector<Ref<SceneNode>> pieces;
};

TEST_F(ShatteredObjectTest, PiecesStayFrozenAndAssembledUntilTouched) {
    MakeVase();
    Frames(30);
    for (const Ref<SceneNode>& piece : pieces) {
        EXPECT_FALSE(piece->GetComponent<volley::Collider>()->Enabled());
        EXPECT_TRUE(piece->GetComponent<volley::Rigidbody>()->IsKinematic());
        EXPECT_FALSE(piece->GetComponent<volley::Rigidbody>()->UseGravity());
        EXPECT_EQ(piece->Parent()->Parent()->Name(), "Vase");
    }
    // The vase adds 5 in height, the model 1 along x and the third piece 2 x 0.3 in height. After
    // 30 frames nothing has moved.
    EXPECT_EQ(pieces[2]->Position(), (Vec3{1, 5.6f, 0}));
}

TEST_F(ShatteredObjectTest, ATouchDropsThePiecesWhichShrinkAndAreGoneTwoSecondsLater) {
    ShatteredObject& vase = MakeVase();
    Frames(1);
    Touch(vase);
    SceneNode& parent = *vase.ShatteredParent();
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(parent.Position(), (Vec3{1, 5, 0})) << "detached where it stood";
    EXPECT_FALSE(parent.GetComponent<volley::MeshRenderer>()->Enabled()) << "the intact model disappears";
    for (const Ref<SceneNode>& piece : pieces) {
        EXPECT_TRUE(piece->GetComponent<volley::Collider>()->Enabled());
        EXPECT_FALSE(piece->GetComponent<volley::Rigidbody>()->IsKinematic());
        EXPECT_NE(piece->GetComponent<ShatteredPieceController>(), nullptr);
    }
    const float touched = Time::GameTime();
    Frames(1);
    // The second touch comes one frame later, yet the pieces must still vanish on the first
    // touch's schedule.
    Touch(vase); // not disarmed: a second helper per piece, the same outcome
    EXPECT_EQ(pieces[0]->GetComponents<ShatteredPieceController>().size(), 2u);

    while (Time::GameTime() < touched + 0.9f) engine->Frame(FRAME);
    // In 0.9 s a free fall covers about 4 units, so a limit of 2 leaves room for the steps of the
    // simulation.
    EXPECT_LT(pieces[0]->Position().y, 5.0f - 2.0f) << "falling freely under gravity";
    EXPECT_EQ(pieces[0]->LocalScale(), Vec3::One()) << "full size through the first second";
    while (Time::GameTime() < touched + 1.5f) engine->Frame(FRAME);
    // Shrinking fills the second after the first one, so at 1.5 s the scale lies strictly between
    // 0 and 1.
    EXPECT_LT(pieces[0]->LocalScale().x, 1.0f);
    EXPECT_GT(pieces[0]->LocalScale().x, 0.0f);
    while (Time::GameTime() < touched + 2.0f + 3 * FRAME) engine->Frame(FRAME);
    for (const Ref<SceneNode>& piece : pieces) EXPECT_FALSE(piece) << "none is left";
}

} // namespace
