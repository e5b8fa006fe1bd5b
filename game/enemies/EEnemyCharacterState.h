/*
 * Gates an enemy's actions: Moving permits steps, Dead blocks attacks.
 */
#pragma once

enum class EEnemyCharacterState : int { EEC_Moving = 0, EEC_Attacking = 1, EEC_Dead = 2 };
