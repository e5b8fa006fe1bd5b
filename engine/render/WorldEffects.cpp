/*
 * Keeps one shared list of bursts and one current shake. AddBurst stamps a burst with the game
 * time, and Bursts prunes the list by age each time it is called. AddShake stores a start time,
 * from which ShakeOffset works out the fading offset on demand. The two effects use different
 * clocks, so Bursts must be given game time and ShakeOffset unscaled time.
 */
#include "engine/render/WorldEffects.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace volley {

namespace {

struct Shake {
    float strength = 0.0f;
    double start = 0.0;
};

Shake shake;

uint32_t Bits(float value) {
    uint32_t bits = 0;
    // Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool Alive(double start, double now, double lifetime) {
    const double age = now - start;
    return age >= 0.0 && age < lifetime;
}

} // namespace

std::vector<WorldEffects::Burst>& WorldEffects::List() {
    static std::vector<Burst> bursts;
    return bursts;
}

void WorldEffects::AddBurst(Vec3 position, Color color) {
    const double now = Time::GameTime();
    std::vector<Burst>& bursts = List();
    // Pruning first keeps expired bursts from counting towards the limit and pushing out a live
    // one.
    Bursts(now);
    if (bursts.size() >= MAX_BURSTS) bursts.erase(bursts.begin());
    // Looks only, never the game's random source; from the place, so a burst looks the same
    // however many came before it in the run.
    const uint32_t seed = (Bits(position.x) * 2654435761U) ^ (Bits(position.y) * 40503U) ^ (Bits(position.z) * 97U);
    bursts.push_back(Burst{position, color, now, seed});
}

void WorldEffects::AddShake(float strength) {
    if (!(strength > 0.0f)) return;
    const double now = Time::UnscaledTime();
    // Compares with what is left of the old shake, not its first strength: 1.0 has faded to 0.25
    // after 0.225 s, so 0.3 replaces it and 0.2 is ignored.
    if (ShakeAmplitude(shake.strength, now - shake.start) < strength) shake = Shake{strength, now};
}

void WorldEffects::Clear() {
    List().clear();
    shake = Shake{};
}

const std::vector<WorldEffects::Burst>& WorldEffects::Bursts(double now) {
    std::vector<Burst>& bursts = List();
    bursts.erase(std::remove_if(bursts.begin(), bursts.end(),
                                [now](const Burst& b) { return !Alive(b.start, now, BURST_LIFETIME); }),
                 bursts.end());
    // This is the shared list itself, so a later AddBurst, Bursts or Clear can change it under the
    // caller.
    return bursts;
}

float WorldEffects::ShakeAmplitude(float strength, double age) {
    if (!(strength > 0.0f) || !(age >= 0.0) || age >= SHAKE_DURATION) return 0.0f;
    const float left = 1.0f - static_cast<float>(age) / SHAKE_DURATION;
    return strength * left * left;
}

void WorldEffects::ShakeOffset(double now, float& right, float& up) {
    const double age = now - shake.start;
    const float amplitude = ShakeAmplitude(shake.strength, age);
    if (amplitude == 0.0f) {
        right = up = 0.0f;
        return;
    }
    // Two unrelated frequencies, so the view wanders rather than swings along a line.
    const float t = static_cast<float>(age);
    right = amplitude * std::sin(t * 71.0f);
    up = amplitude * std::cos(t * 53.0f);
}

} // namespace volley
