#pragma once
// BlobShadow: asks the front end for a soft dark disc on the ground under its node (at y = 0),
// smaller and fainter the higher the node is. Looks only. A gameplay-side component because the
// scene pool recycles what carries it (the arrows): it keeps no runtime state to reset.

#include "game/core/EngineTypes.h"
#include "game/toolkit/IRecyclable.h"

class BlobShadow : public Component, public IRecyclable {
public:
    struct Footprint {
        float radius = 0.0f;
        float alpha = 0.0f; // 0 draws nothing
    };

    void Describe(FieldVisitor& visitor) override;
    void ResetForReuse() override {}

    /// The disc for a node `height` over the ground: full size and darkness on it, shrinking to
    /// half and fading out at `fadeHeight`; nothing under the ground or for a height not a number.
    Footprint At(float height) const;

private:
    float radius = 0.5f;
    float alpha = 0.6f;
    float fadeHeight = 6.0f;
};
