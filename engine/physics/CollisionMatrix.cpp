/*
 * Edits the layer table by setting or clearing single bits.
 */
#include "engine/physics/CollisionMatrix.h"

namespace volley {

void CollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
    const unsigned a = Index(layerA);
    const unsigned b = Index(layerB);
    if (collides) {
        // Collides() reads only the first layer's row, so both rows must change together to stay
        // symmetric.
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
}

} // namespace volley
