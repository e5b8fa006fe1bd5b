#pragma once
// BlockWall: draws a wall of stone blocks in staggered courses with battlements on top, centred
// on its node like a box of `size`. Data only; the front end draws the blocks.
//
// Damage (0 intact .. 1 destroyed) cracks, darkens and drops blocks. Which blocks go is fixed
// by their place in the wall, so the same damage always shows the same wall, and a block that
// is cracked or fallen at some damage stays so at every higher one. Upper courses go first.

#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace volley {

class BlockWall : public Component {
public:
    /// A wall never holds more blocks than this, whatever its sizes (the rest is left out).
    static constexpr int MAX_BLOCKS = 2000;

    struct Block {
        Vec3 center; // node's local axes, before its scale
        Vec3 size;
        int course = 0; // 0 at the bottom; the battlements are the top course
        float tone = 1.0f; // multiplies the wall's colour: a little variety, darker with damage
        uint32_t seed = 0; // fixed per block, for the look of its cracks and rubble
        bool bCracked = false;
        bool bFallen = false;
        /// Faces to draw besides front and back: the rest touch a standing neighbour.
        bool bTopOpen = false, bLeftOpen = false, bRightOpen = false;
    };

    void Describe(FieldVisitor& visitor) override;

    Vec3 Size() const { return size; }
    Color BaseColor() const;
    float Damage() const { return damage; }
    /// Clamped to 0..1; anything not a number counts as no damage.
    void SetDamage(float value);

    /// The blocks at the current damage, bottom course first, left to right.
    const std::vector<Block>& Blocks() const;
    size_t FallenCount() const;

private:
    void Build() const;

    Vec3 size{26.0f, 3.0f, 1.2f};
    float blockLength = 1.3f;
    float courseHeight = 0.75f;
    float merlonHeight = 0.6f;
    Ref<Material> material;
    float damage = 0.0f;

    mutable std::vector<Block> blocks;
    mutable float builtDamage = -1.0f;
};

} // namespace volley
