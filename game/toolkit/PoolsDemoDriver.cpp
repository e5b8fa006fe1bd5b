#include "game/toolkit/PoolsDemoDriver.h"

#include "game/toolkit/SpawnerExample.h"

#include "engine/math/MathUtil.h"

#include <cmath>
#include <stdexcept>
#include <string>

void PoolsDemoDriver::Describe(FieldVisitor& v) {
    v.Field("spawner", spawner);
    v.Field("label", label);
    v.Field("interval", interval, Range{0.0f, 3600.0f});
    // Every interval that fits in a frame is a pull of that frame.
    if (interval > 0.0f && interval < 0.01f) v.Refuse("interval", "must be 0 (no pulls) or 0.01 to 3600 seconds");
    v.Field("swayWidth", swayWidth);
    v.Field("swayPeriod", swayPeriod);
}

void PoolsDemoDriver::OnFirstFrame() {
    if (!spawner) throw std::runtime_error("PoolsDemoDriver on " + Node().Path() + ": spawner is not set");
    // Taken once, before any sway: each position is an offset from here, so rounding errors do not
    // build up.
    origin = spawner->Node().Position();
}

void PoolsDemoDriver::OnUpdate() {
    SpawnerExample& example = *spawner;
    // The share of the period in double: game time as a float has 4 ms steps after 12 hours.
    const float phase = swayPeriod > 0.0f
                            ? static_cast<float>(std::fmod(Time::GameTime(), static_cast<double>(swayPeriod)) /
                                                 static_cast<double>(swayPeriod)) * 2.0f * volley::PI
                            : 0.0f;
    // With a period of 3 and game time 3.75, the phase is a quarter turn, so the node stands the
    // full swayWidth from the origin.
    example.Node().SetPosition(origin + Vec3{swayWidth * std::sin(phase), 0.0f, 0.0f});
    if (interval > 0.0f) {
        sinceLastPull += Time::DeltaTime();
        // A long frame makes up its missed pulls: at interval 0.15, a wait of 0.4 gives two and
        // carries 0.1 over.
        while (sinceLastPull >= interval) {
            sinceLastPull -= interval;
            if (bCubeNext) example.SpawnCube();
            else example.SpawnSphere();
            bCubeNext = !bCubeNext;
        }
    }
    ShowCounts();
}

void PoolsDemoDriver::ShowCounts() {
    volley::TextLabel* text = label.UnsafeGet();
    const auto* cubes = SpawnerExample::CubePool();
    const auto* spheres = SpawnerExample::SpherePool();
    // If the label or either pool is absent, the update skips the text.
    if (!text || !cubes || !spheres) return;
    text->SetText("Cubes: " + std::to_string(cubes->PooledCount()) + " ready, " + std::to_string(cubes->CreatedCount()) +
                  " made\nSpheres: " + std::to_string(spheres->PooledCount()) + " ready, " +
                  std::to_string(spheres->CreatedCount()) + " made\nleft click: a cube, right click: a sphere");
}
