#pragma once
// ShatteredObject: a pre-broken model that stays whole until something touches it.
//
// `shatteredParent` carries the intact model's renderer; each of its direct children is a piece
// with a collider and a rigid body. When created, every piece is frozen in place (collider off,
// kinematic, no gravity). The first contact with this node's trigger detaches shatteredParent
// (keeping its world placement), hides the intact model and lets every piece fall; each piece
// gets a ShatteredPieceController, which shrinks it away and removes it two seconds later.
//
// Contacts are not filtered and the component stays armed: a later contact repeats the release,
// and each piece then carries one more ShatteredPieceController; what shows is the same.

#include "game/core/EngineTypes.h"

#include "engine/physics/Collider.h"

class ShatteredObject : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    const Ref<SceneNode>& ShatteredParent() const { return shatteredParent; }
    /// For objects built in code; set it before the node is first active.
    void SetShatteredParent(Ref<SceneNode> value) { shatteredParent = std::move(value); }

protected:
    void OnCreate() override;
    void OnTriggerEnter(volley::Collider& other) override;

private:
    Ref<SceneNode> shatteredParent; // its direct children are the pieces
};
