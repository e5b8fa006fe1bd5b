/*
 * Copies a node's placement into plain values and writes it back, pairing world position and
 * rotation with a local scale.
 */
#include "game/core/TransformMoment.h"

namespace Talvik {

TransformMoment::TransformMoment(const SceneNode& t)
    : position(t.Position()), rotation(t.Rotation()), localScale(t.LocalScale()) {}

void TransformMoment::InjectToTransform(SceneNode& t) const {
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Under a parent of another scale, the same local scale gives a different world size.
    t.SetLocalScale(localScale);
}

bool TransformMoment::Equals(const TransformMoment& other) const {
    return Vec3::ExactlyEquals(position, other.position) && Quat::ExactlyEquals(rotation, other.rotation) &&
           Vec3::ExactlyEquals(localScale, other.localScale);
}

int32_t TransformMoment::GetHashCode() const {
    // Unsigned arithmetic wraps by definition; the bits are then read back as signed.
    uint32_t h = static_cast<uint32_t>(position.HashCode());
    // Multiplying before each XOR makes the order of the parts count. Part hashes 1, 2 and 3 give
    // 397 ^ 2 = 399, then 158403 ^ 3 = 158400.
    h = (h * 397u) ^ static_cast<uint32_t>(rotation.HashCode());
    h = (h * 397u) ^ static_cast<uint32_t>(localScale.HashCode());
    return static_cast<int32_t>(h);
}

} // namespace Talvik
