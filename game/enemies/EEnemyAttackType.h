/*
 * Selects whether an enemy's attack damages the wall or throws a projectile.
 */
#pragma once

enum class EEnemyAttackType : int { EEAT_Melee = 0, EEAT_Range = 1 };
