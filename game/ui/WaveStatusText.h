#pragma once
// WaveStatusText: a plain line of text about the waves on a label of the game canvas: the
// countdown to the next wave ("Wave 2/3 in 4"), then the wave in play ("Wave 2/3"), and the
// wall's health. Only listens to the bus.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include "engine/ui/TextLabel.h"

class WaveStatusText : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The label written to; the one on the same node when empty.
    Ref<volley::TextLabel> label;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void WaveCountChanged(Pair<int, int> waves);
    void WaveCountdown(float seconds);
    void WaveStarted();
    void WallHealthChanged(Pair<float, float> health);
    void Show();

    int totalWaves = 0;
    int comingWave = 0;
    float countdown = -1.0f;
    float wallHealth = -1.0f;
    float wallMaxHealth = 0.0f;
};
