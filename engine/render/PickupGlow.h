#pragma once
// PickupGlow: draws a pickup as a gem that spins and bobs above its node, with a pulsing halo
// and a glow on the ground. Data only; the front end draws it. The motion is worked out from
// the game time when drawn and never moves the node.

#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace volley {

class PickupGlow : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    float Size() const { return size; }
    Color BaseColor() const;
    Color GlowColor() const { return glowColor; }
    float GlowRadius() const { return glowRadius; }

    /// Turn about the vertical axis at game time `time`, in degrees 0..360.
    float SpinAngle(double time) const;
    /// Height of the gem over the node at `time`.
    float Bob(double time) const;
    /// 0..1, rising and falling `pulseRate` times a second.
    float Pulse(double time) const;

private:
    float size = 0.8f;
    Ref<Material> material;
    float spinSpeed = 120.0f; // degrees per second
    float bobHeight = 0.15f;
    Color glowColor{1.0f, 0.8f, 0.3f, 0.55f};
    float glowRadius = 1.0f;
    float pulseRate = 1.2f;
};

} // namespace volley
