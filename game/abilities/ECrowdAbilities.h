#pragma once
// The kinds of crowd ability. A name for designers and logs only; no behaviour depends on it.

enum class ECrowdAbilities : int { ECA_ExplosiveArrow = 0 };
