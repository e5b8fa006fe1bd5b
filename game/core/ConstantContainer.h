#pragma once
// Names that code and data must agree on: physics layers (looked up in the build's layer list
// at each use), animation triggers and cameras.

class ConstantContainer {
public:
    class LayerNames {
    public:
        static constexpr const char* NEUTRAL_CHARACTER = "Neutral";
        static constexpr const char* CROWD = "Crowd";
        static constexpr const char* PROJECTILE = "Projectile";
        static constexpr const char* CROWD_PROJECTILE = "CrowdProjectile";
        static constexpr const char* ENEMY_PROJECTILE = "EnemyProjectile";
        static constexpr const char* ENEMY_PAWN = "EnemyPawn";
    };

    class AnimatorTriggerNames {
    public:
        static constexpr const char* ANIM_IDLE = "Idle";
        static constexpr const char* ANIM_RUN = "Run";
        static constexpr const char* ANIM_ATTACK = "Attack";
        static constexpr const char* ANIM_ATTACKMELEE = "AttackMelee";
        static constexpr const char* ANIM_DEAD = "Dead";
        static constexpr const char* ANIM_RANGE_ATTACK_SPEED_MULTI = "RangeAttackSpeedMulti";
    };

    class CameraNames {
    public:
        static constexpr const char* PLAY_CAM = "PlayCam";
        static constexpr const char* WIN_CAM = "WinCam";
    };
};
