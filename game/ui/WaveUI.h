#pragma once
// WaveUI: the wave part of the HUD. It only listens to the bus: the wave counter ("2/3"), the
// banner with the coming wave's number ("Wave 2") and the countdown before each wave, both
// hidden once the wave starts, and a progress image filling as the wave's enemies die. Banner
// and countdown also go when the level is won or lost, so neither shows over an end screen.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <string>

class WaveUI : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<volley::TextLabel> countdownTxt;
    Ref<volley::TextLabel> waveCountTxt;
    Ref<volley::TextLabel> waveInfoTxt;
    Ref<volley::Image> waveProgressImg;

    void WaveCountChangedHandler(Pair<int, int> waves);
    void WaveCountdownStartedHandler(float secondsLeft);
    void WaveStartedHandler();
    void EnemyKilledHandler(Pair<int, int> kills);
    void LevelEndedHandler();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void SetTextVisibility(const Ref<volley::TextLabel>& label, bool visible);
    void SetCountdownText(const std::string& text);
    void SetWaveCountText(const std::string& text);
    void SetWaveInfoText(const std::string& text);
};
