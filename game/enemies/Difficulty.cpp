#include "game/enemies/Difficulty.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

void DifficultyRound::Describe(FieldVisitor& v) {
    v.Field("enemyHealth", enemyHealth);
    v.Field("enemyCount", enemyCount);
    v.Field("enemySpeed", enemySpeed);
    v.Field("enemyPower", enemyPower);
}

void DifficultyTable::Describe(FieldVisitor& v) {
    v.Field("rounds", rounds);
    v.Field("perRoundAfter", perRoundAfter);
}

namespace {

void Check(const std::string& where, const char* field, float value, float lowest, float highest) {
    if (std::isfinite(value) && value >= lowest && value <= highest) return;
    throw std::invalid_argument(where + "." + field + " is " + std::to_string(value) + "; it must be from " +
                                std::to_string(lowest) + " to " + std::to_string(highest));
}

} // namespace

void DifficultyTable::OnLoaded() {
    if (rounds.empty()) throw std::invalid_argument("rounds is empty; it needs at least the first round");
    for (size_t i = 0; i < rounds.size(); ++i) {
        const std::string where = "rounds[" + std::to_string(i) + "]";
        Check(where, "enemyHealth", rounds[i].enemyHealth, MIN_FACTOR, MAX_HEALTH);
        Check(where, "enemyCount", rounds[i].enemyCount, MIN_FACTOR, MAX_COUNT);
        Check(where, "enemySpeed", rounds[i].enemySpeed, MIN_FACTOR, MAX_SPEED);
        Check(where, "enemyPower", rounds[i].enemyPower, MIN_FACTOR, MAX_POWER);
    }
    Check("perRoundAfter", "enemyHealth", perRoundAfter.enemyHealth, 0.0f, MAX_STEP);
    Check("perRoundAfter", "enemyCount", perRoundAfter.enemyCount, 0.0f, MAX_STEP);
    Check("perRoundAfter", "enemySpeed", perRoundAfter.enemySpeed, 0.0f, MAX_STEP);
    Check("perRoundAfter", "enemyPower", perRoundAfter.enemyPower, 0.0f, MAX_STEP);
}

DifficultyRound DifficultyTable::ForRound(int round) const {
    if (rounds.empty()) return {};
    const size_t last = rounds.size() - 1;
    const size_t index = static_cast<size_t>(std::max(round, 0));
    if (index <= last) return rounds[index];
    // In double, so round 2 000 000 000 is as exact as round 12 before the ceiling.
    const double past = static_cast<double>(index - last);
    const auto grow = [past](float base, float step, float ceiling) {
        return static_cast<float>(std::min<double>(ceiling, base + past * step));
    };
    const DifficultyRound& top = rounds[last];
    return {grow(top.enemyHealth, perRoundAfter.enemyHealth, MAX_HEALTH),
            grow(top.enemyCount, perRoundAfter.enemyCount, MAX_COUNT),
            grow(top.enemySpeed, perRoundAfter.enemySpeed, MAX_SPEED),
            grow(top.enemyPower, perRoundAfter.enemyPower, MAX_POWER)};
}

void DifficultyTable::SetRounds(std::vector<DifficultyRound> value, DifficultyRound step) {
    rounds = std::move(value);
    perRoundAfter = step;
}

int LevelRound(int level, int sceneCount, bool singleSceneGame) {
    const int fromFirst = std::max(level, 1) - 1;
    if (singleSceneGame) return fromFirst;
    const int levelScenes = sceneCount - 2;
    return levelScenes >= 1 ? fromFirst / levelScenes : 0;
}

int32_t ScaledWaveSize(int32_t authored, float factor) {
    if (authored <= 0) return authored;
    const double scaled = std::round(static_cast<double>(authored) * static_cast<double>(factor));
    const double ceiling = std::min(static_cast<double>(authored) * DifficultyTable::MAX_COUNT,
                                    static_cast<double>(INT32_MAX));
    return static_cast<int32_t>(std::clamp(scaled, 1.0, ceiling));
}
