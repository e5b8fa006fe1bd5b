#pragma once
// RangeRing: asks the front end for a flat ring on the ground (at y = 0) around its node: a
// bright band with a dark edge on both sides, so it reads on light grass and on the road, over
// a faint fill. Its radius follows the node's scale (x), the band's width does not. Looks only;
// the crowd's range marker carries it, so it shows where the arrows will fall.

#include "game/core/EngineTypes.h"

class RangeRing : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Middle of the band, world units: `radius` times the node's scale along x.
    float WorldRadius() const;
    float Width() const { return width; }
    volley::Color BandColor() const { return color; }
    volley::Color EdgeColor() const { return edgeColor; }
    volley::Color FillColor() const { return fillColor; }

private:
    float radius = 0.5f;     // at scale 1
    float width = 0.35f;     // world units
    volley::Color color{1.0f, 0.85f, 0.25f, 1.0f};
    volley::Color edgeColor{0.1f, 0.08f, 0.02f, 0.7f};
    volley::Color fillColor{1.0f, 0.85f, 0.25f, 0.18f};
};
