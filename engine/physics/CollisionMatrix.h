#pragma once
// CollisionMatrix: which pairs of physics layers touch. Every pair touches until ignored;
// the matrix is symmetric.

#include <array>
#include <cstdint>

namespace volley {

class CollisionMatrix {
public:
    static constexpr int LAYER_COUNT = 32;

    /// A layer number outside 0..31 (a failed name lookup stored on a node) counts as layer 0,
    /// so a bad layer never reads outside the table.
    bool Collides(int layerA, int layerB) const {
        return (rows[Index(layerA)] >> Index(layerB)) & 1u;
    }
    void SetCollides(int layerA, int layerB, bool collides);
    void Ignore(int layerA, int layerB) { SetCollides(layerA, layerB, false); }

private:
    static unsigned Index(int layer) {
        return layer < 0 || layer >= LAYER_COUNT ? 0u : static_cast<unsigned>(layer);
    }

    std::array<uint32_t, LAYER_COUNT> rows = AllCollide();

    static constexpr std::array<uint32_t, LAYER_COUNT> AllCollide() {
        std::array<uint32_t, LAYER_COUNT> all{};
        for (uint32_t& row : all) row = 0xFFFFFFFFu;
        return all;
    }
};

} // namespace volley
