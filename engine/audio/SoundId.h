#pragma once
// The game's sound effects, by name. Each is synthesized in code (SoundSynth), so there are no
// sound files to load or to lose.

namespace volley {

enum class SoundId {
    SI_BowRelease,
    SI_ArrowHit,
    SI_EnemyDeath,
    SI_Explosion,
    SI_WallHit,
    SI_Recruit,
    SI_Pickup,
    SI_WaveBanner,
    SI_Win,
    SI_Lose,
    SI_Count
};

} // namespace volley
