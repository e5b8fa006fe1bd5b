#pragma once
// Ragdoll: lets a character's body go limp and be thrown about by the physics world.
//
// The mapping names the root of the physical body: the node whose Rigidbody moves the
// character (`root`; empty means this component's own node). The body has one rigid part.
//
//   muscle weight   body                                      who moves the character
//   1               kinematic (stopped)                       its animation and game code
//   below 1         dynamic with gravity; tumbles when thrown  the physics world
//
// The body is left as authored until the muscle weight is first set. A limp body that is
// pushed sideways without a spin (Rigidbody::AddImpulse through its centre) starts turning
// head over heels in the direction it flies, at the next physics step, once per going limp.
//
// The mapping weight (how much of the animated pose shows over the physical one) is kept for
// the game to read and set; with one rigid part there is no pose to blend, so it changes
// nothing else. Both weights are clamped to 0..1; NaN counts as 0.

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace volley {

class Rigidbody;
class SceneNode;

class Ragdoll : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The node whose Rigidbody is the body: `root`, or this component's node when unset.
    SceneNode& Root() const;
    void SetRoot(Ref<SceneNode> rootNode) { root = std::move(rootNode); }

    float MappingWeight() const { return mappingWeight; }
    void SetMappingWeight(float weight);
    float MuscleWeight() const { return muscleWeight; }
    /// Applies at once: below 1 the body turns dynamic with gravity, at 1 kinematic.
    void SetMuscleWeight(float weight);
    bool IsLimp() const { return muscleWeight < 1.0f; }

    /// Impulse in mass units times world units per second, at a world point. Off the body's
    /// centre it also spins the body (as a solid ball of `bodyRadius`). Ignored while the
    /// body is kinematic or missing.
    void AddImpulse(Vec3 impulse, Vec3 atPoint);

protected:
    void OnPhysicsStep() override;

private:
    /// The body's Rigidbody or null; valid within the call.
    Rigidbody* Body() const;
    void ApplyMuscles();

    Ref<SceneNode> root;
    float mappingWeight = 1.0f;
    float muscleWeight = 1.0f;
    float tumbleSpeed = 4.0f; // radians per second of the spin a throw without one gets
    float bodyRadius = 0.5f;  // world units, for the spin of off-centre impulses
    bool bTumbling = false;
};

} // namespace volley
