#pragma once
// RigidbodyConstraints: the axes along and about which the physics step may not move a body.

namespace volley {

class FieldVisitor;

struct RigidbodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    static constexpr RigidbodyConstraints None() { return {}; }
    static constexpr RigidbodyConstraints FreezeRotation() { return {false, false, false, true, true, true}; }
    static constexpr RigidbodyConstraints FreezePosition() { return {true, true, true, false, false, false}; }
    static constexpr RigidbodyConstraints FreezeAll() { return {true, true, true, true, true, true}; }

    void Describe(FieldVisitor& visitor);
    bool operator==(const RigidbodyConstraints&) const = default;
};

} // namespace volley
