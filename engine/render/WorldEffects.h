#pragma once
// WorldEffects: short looks that belong to no object: a burst of chips where something lands
// and a shake of the view. Gameplay code adds them; the front end draws them. Bursts age with
// the game time (frozen with the world while paused); the shake with unscaled time, so a pause
// or the lose screen never holds the view off centre. They make no nodes and touch no game state.
//
// The list is bounded (the oldest burst gives way), and an effect from a later time than now
// (a clock that started again) is dropped, so leftovers of an earlier run never show.

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <vector>

namespace volley {

class WorldEffects {
public:
    static constexpr float BURST_LIFETIME = 0.4f;  // seconds
    static constexpr float SHAKE_DURATION = 0.45f; // seconds
    static constexpr size_t MAX_BURSTS = 48;

    struct Burst {
        Vec3 position;
        Color color;
        double start = 0.0;
        uint32_t seed = 0;
    };

    /// A burst at `position`, starting at the current game time.
    static void AddBurst(Vec3 position, Color color);
    /// Shakes the view by up to `strength` world units; a stronger shake takes over a weaker one.
    static void AddShake(float strength);
    static void Clear();

    /// The bursts alive at game time `now`; drops the others.
    static const std::vector<Burst>& Bursts(double now);
    /// The view's offset at unscaled time `now` along the camera's right and up, in world units.
    static void ShakeOffset(double now, float& right, float& up);
    /// How far a shake of `strength` reaches `age` seconds after it started: 0 outside 0..SHAKE_DURATION.
    static float ShakeAmplitude(float strength, double age);

private:
    static std::vector<Burst>& List();
};

} // namespace volley
