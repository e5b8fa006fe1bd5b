#pragma once
// Rigidbody: puts its node under the physics world. Each fixed step the world moves the node by
// the body's velocity, gravity and forces, or to the target of MovePosition, then pushes solid
// dynamic bodies out of each other. Units: world units, seconds, mass units; angular velocity in
// radians per second about world axes.
//
// Colliders on the same node move with the body; colliders without a Rigidbody on their node are
// static. The body takes part while it is active and enabled (it registers with the world in
// OnEnable and leaves in OnDisable).
//
//   kind        velocity and gravity   MovePosition   pushed apart   pushes others
//   dynamic     integrated             yes            yes            yes
//   kinematic   ignored                yes            no             yes

#include "engine/math/Vec3.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"

#include <optional>

namespace volley {

class Rigidbody : public Component {
public:
    /// Mass never goes below this, so impulses and forces stay finite.
    static constexpr float MIN_MASS = 1e-6f;

    void Describe(FieldVisitor& visitor) override;

    /// World units per second.
    Vec3 Velocity() const { return velocity; }
    void SetVelocity(Vec3 value) { velocity = value; }
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vec3 value) { angularVelocity = value; }

    /// Linear drag per second: each step scales the velocity by 1 / (1 + drag * dt).
    float Drag() const { return drag; }
    void SetDrag(float value) { drag = value < 0.0f ? 0.0f : value; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value) { angularDrag = value < 0.0f ? 0.0f : value; }
    float Mass() const { return mass; }
    /// Values below MIN_MASS (zero, negative, NaN) are stored as MIN_MASS.
    void SetMass(float value);
    bool UseGravity() const { return bUseGravity; }
    void SetUseGravity(bool value) { bUseGravity = value; }
    bool IsKinematic() const { return bIsKinematic; }
    /// Making a body kinematic stops it: velocity and angular velocity become zero.
    void SetKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value) { constraints = value; }

    /// Force in mass units times world units per second squared, applied over the next step only.
    /// Ignored by kinematic bodies.
    void AddForce(Vec3 force);
    /// Changes the velocity at once by impulse / mass. Ignored by kinematic bodies.
    void AddImpulse(Vec3 impulse);
    /// Moves the body to `target` (world position) during the next step, as motion rather than
    /// a jump: fast moves are swept and trigger contacts on the way are reported. For that step
    /// the target replaces velocity and gravity; the velocity itself is left as it was.
    /// Position constraints do not limit it. A later call before the step replaces the target.
    void MovePosition(Vec3 target) { pendingMove = target; }

    /// World position of the node.
    Vec3 Position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    Vec3 velocity;
    Vec3 angularVelocity;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float mass = 1.0f;
    bool bUseGravity = true;
    bool bIsKinematic = false;
    RigidbodyConstraints constraints;

    // World-side state.
    Vec3 pendingForce;
    std::optional<Vec3> pendingMove;
    int worldIndex = -1;
};

} // namespace volley
