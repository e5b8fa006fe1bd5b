/*
 * Declares and checks the gem's settings, and works out its spin, height and pulse from the time
 * passed in, keeping no state between calls.
 */
#include "engine/render/PickupGlow.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace volley {

void PickupGlow::Describe(FieldVisitor& visitor) {
    visitor.Field("size", size);
    // The negated comparison refuses NaN too, as do the two checks below.
    if (!(size > 0.0f)) visitor.Refuse("size", "must be positive");
    visitor.Field("material", material);
    visitor.Field("spinSpeed", spinSpeed);
    visitor.Field("bobHeight", bobHeight);
    visitor.Field("glowColor", glowColor);
    visitor.Field("glowRadius", glowRadius);
    if (!(glowRadius >= 0.0f)) visitor.Refuse("glowRadius", "must not be negative");
    visitor.Field("pulseRate", pulseRate);
    if (!(pulseRate >= 0.0f)) visitor.Refuse("pulseRate", "must not be negative");
}

Color PickupGlow::BaseColor() const {
    const Material* shared = material.UnsafeGet();
    return shared ? shared->color : Color{1.0f, 0.6f, 0.1f, 1.0f};
}

// In double and wrapped before the float: the game time grows without bound.
float PickupGlow::SpinAngle(double time) const {
    // At 120 degrees per second, 10 s gives 1200, which wraps to 120. At -120 the remainder is
    // -120, which the next line lifts to 240.
    const double turns = std::fmod(time * static_cast<double>(spinSpeed), 360.0);
    return static_cast<float>(turns < 0.0 ? turns + 360.0 : turns);
}

float PickupGlow::Bob(double time) const {
    // Ranges from half of bobHeight to all of it, in step with the pulse.
    return bobHeight * (0.5f + 0.5f * Pulse(time));
}

float PickupGlow::Pulse(double time) const {
    const double phase = std::fmod(time * static_cast<double>(pulseRate), 1.0);
    return 0.5f - 0.5f * std::cos(2.0f * PI * static_cast<float>(phase));
}

} // namespace volley
