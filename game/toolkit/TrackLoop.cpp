/*
 * Wraps a node's z back onto a fixed stretch.
 */
#include "game/toolkit/TrackLoop.h"

#include <cmath>

void TrackLoop::Describe(FieldVisitor& v) {
    v.Field("startZ", startZ);
    v.Field("endZ", endZ);
}

void TrackLoop::OnUpdate() {
    const float length = endZ - startZ;
    if (!(length > 0.0f)) return; // no track to loop over
    Vec3 at = Node().Position();
    if (at.z <= endZ) return;
    // With -5 and 15, z = 37 gives -5 + fmod(22, 20) = -3, so even a long overshoot lands on the
    // track.
    at.z = startZ + std::fmod(at.z - endZ, length);
    Node().SetPosition(at);
}
