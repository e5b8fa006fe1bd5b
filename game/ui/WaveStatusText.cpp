/*
 * Keeps the latest wave counts, countdown and wall health from four bus events and rebuilds one
 * line of text from them. Each handler stores its values and then calls Show, so the events may
 * come in any order and the line holds whatever is known so far. OnDestroy takes off the same four
 * handlers that OnCreate put on.
 */
#include "game/ui/WaveStatusText.h"

#include "game/core/EventManager.h"

#include <cmath>
#include <cstdio>

void WaveStatusText::Describe(FieldVisitor& v) {
    v.Field("label", label);
}

void WaveStatusText::OnCreate() {
    if (!label) label = GetComponent<volley::TextLabel>();
    EventManager::OnWaveCountChanged.Add(this, &WaveStatusText::WaveCountChanged);
    EventManager::OnWaveCountdownStarted.Add(this, &WaveStatusText::WaveCountdown);
    EventManager::OnWaveStarted.Add(this, &WaveStatusText::WaveStarted);
    EventManager::OnWallHealthChanged.Add(this, &WaveStatusText::WallHealthChanged);
    Show();
}

void WaveStatusText::OnDestroy() {
    EventManager::OnWaveCountChanged.Remove(this, &WaveStatusText::WaveCountChanged);
    EventManager::OnWaveCountdownStarted.Remove(this, &WaveStatusText::WaveCountdown);
    EventManager::OnWaveStarted.Remove(this, &WaveStatusText::WaveStarted);
    EventManager::OnWallHealthChanged.Remove(this, &WaveStatusText::WallHealthChanged);
}

void WaveStatusText::WaveCountChanged(Pair<int, int> waves) {
    totalWaves = waves.first;
    comingWave = waves.second;
    Show();
}

void WaveStatusText::WaveCountdown(float seconds) {
    countdown = seconds;
    Show();
}

void WaveStatusText::WaveStarted() {
    // A negative value means no countdown. Zero would still count as one and read "in 0".
    countdown = -1.0f;
    Show();
}

void WaveStatusText::WallHealthChanged(Pair<float, float> health) {
    wallMaxHealth = health.first;
    wallHealth = health.second;
    Show();
}

void WaveStatusText::Show() {
    if (!label) return;
    char line[96] = "";
    int used = 0;
    if (totalWaves > 0) {
        // The seconds are rounded up, so 3.2 left reads "in 4" and 0 is shown only when the time
        // is really out.
        if (countdown >= 0.0f)
            used = std::snprintf(line, sizeof line, "Wave %d/%d in %d", comingWave, totalWaves,
                                 static_cast<int>(std::ceil(countdown)));
        else
            used = std::snprintf(line, sizeof line, "Wave %d/%d", comingWave, totalWaves);
    }
    // snprintf returns the length it wanted, not the length it wrote, so used has to be inside the
    // buffer before it serves as an offset. Health stays negative until the wall first reports,
    // which keeps the wall part out.
    if (wallHealth >= 0.0f && used >= 0 && static_cast<size_t>(used) < sizeof line)
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used), "%sWall %.0f/%.0f", used > 0 ? "   " : "",
                      static_cast<double>(wallHealth), static_cast<double>(wallMaxHealth));
    label->SetText(line);
}
