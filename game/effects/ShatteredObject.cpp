/*
 * Freezes the pieces at creation and frees them on a trigger contact, both through SetPieceFree,
 * so the two states stay exact opposites. shatteredParent is dereferenced unchecked and must be
 * set by then.
 */
#include "game/effects/ShatteredObject.h"

#include "game/effects/ShatteredPieceController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A piece without a collider or a body just skips that part.
void SetPieceFree(SceneNode& piece, bool bFree) {
    if (auto* collider = piece.GetComponent<volley::Collider>()) collider->SetEnabled(bFree);
    if (auto* body = piece.GetComponent<volley::Rigidbody>()) {
        body->SetKinematic(!bFree);
        body->SetUseGravity(bFree);
    }
}

} // namespace

void ShatteredObject::Describe(FieldVisitor& v) {
    v.Field("shatteredParent", shatteredParent);
}

void ShatteredObject::OnCreate() {
    SceneNode& pieces = *shatteredParent;
    for (size_t i = 0; i < pieces.ChildCount(); ++i) SetPieceFree(pieces.Child(i), false);
}

void ShatteredObject::OnTriggerEnter(volley::Collider& other) {
    (void)other;
    SceneNode& pieces = *shatteredParent;
    // From here on the pieces no longer move with this node.
    pieces.SetParent(nullptr, true);
    // Only the renderer on the parent itself is hidden; those on the pieces keep drawing.
    if (auto* model = pieces.GetComponent<volley::MeshRenderer>()) model->SetEnabled(false);
    for (size_t i = 0; i < pieces.ChildCount(); ++i) {
        SceneNode& piece = pieces.Child(i);
        SetPieceFree(piece, true);
        piece.AddComponent<ShatteredPieceController>();
    }
}
