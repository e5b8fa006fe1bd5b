#include "game/ui/WaveUI.h"

#include "game/core/EventManager.h"
#include "game/ui/NumberFormat.h"

void WaveUI::Describe(FieldVisitor& v) {
    v.Field("countdownTxt", countdownTxt);
    v.Field("waveCountTxt", waveCountTxt);
    v.Field("waveInfoTxt", waveInfoTxt);
    v.Field("waveProgressImg", waveProgressImg);
}

void WaveUI::OnCreate() {
    SetTextVisibility(countdownTxt, false);
    SetTextVisibility(waveInfoTxt, false);
    EventManager::OnWaveCountChanged.Add(this, &WaveUI::WaveCountChangedHandler);
    EventManager::OnWaveCountdownStarted.Add(this, &WaveUI::WaveCountdownStartedHandler);
    EventManager::OnWaveStarted.Add(this, &WaveUI::WaveStartedHandler);
    EventManager::OnEnemyKilled.Add(this, &WaveUI::EnemyKilledHandler);
    EventManager::OnWin.Add(this, &WaveUI::LevelEndedHandler);
    EventManager::OnLose.Add(this, &WaveUI::LevelEndedHandler);
}

void WaveUI::OnDestroy() {
    EventManager::OnWaveCountChanged.Remove(this, &WaveUI::WaveCountChangedHandler);
    EventManager::OnWaveCountdownStarted.Remove(this, &WaveUI::WaveCountdownStartedHandler);
    EventManager::OnWaveStarted.Remove(this, &WaveUI::WaveStartedHandler);
    EventManager::OnEnemyKilled.Remove(this, &WaveUI::EnemyKilledHandler);
    EventManager::OnWin.Remove(this, &WaveUI::LevelEndedHandler);
    EventManager::OnLose.Remove(this, &WaveUI::LevelEndedHandler);
}

// The pair is (total, coming): {3, 2} gives "2/3" on the counter and "Wave 2" on the banner.
void WaveUI::WaveCountChangedHandler(Pair<int, int> waves) {
    SetWaveCountText(std::to_string(waves.second) + "/" + std::to_string(waves.first));
    SetWaveInfoText(std::to_string(waves.second));
}

void WaveUI::WaveCountdownStartedHandler(float secondsLeft) {
    SetCountdownText(FormatWhole(secondsLeft));
}

void WaveUI::WaveStartedHandler() {
    SetTextVisibility(countdownTxt, false);
    SetTextVisibility(waveInfoTxt, false);
}

void WaveUI::LevelEndedHandler() {
    WaveStartedHandler();
}

// The pair is (size of the wave, killed so far), so {8, 2} fills a quarter of the bar. The share
// is set outright, not added up.
void WaveUI::EnemyKilledHandler(Pair<int, int> kills) {
    // An empty wave cannot report a kill, but a zero size must not fill the bar with NaN.
    const float share = kills.first > 0 ? static_cast<float>(kills.second) / static_cast<float>(kills.first) : 0.0f;
    waveProgressImg->SetFillAmount(share);
}

// This switches the whole node, so whatever else sits on or under it goes with the text.
void WaveUI::SetTextVisibility(const Ref<volley::TextLabel>& label, bool visible) {
    label->Node().SetActive(visible);
}

void WaveUI::SetCountdownText(const std::string& text) {
    if (!countdownTxt->Node().ActiveSelf()) SetTextVisibility(countdownTxt, true);
    countdownTxt->SetText(text);
}

void WaveUI::SetWaveCountText(const std::string& text) {
    // The count changes when another wave is due, so the last wave's progress is cleared here and
    // not at the wave's start.
    waveProgressImg->SetFillAmount(0.0f);
    waveCountTxt->SetText(text);
}

void WaveUI::SetWaveInfoText(const std::string& text) {
    if (!waveInfoTxt->Node().ActiveSelf()) SetTextVisibility(waveInfoTxt, true);
    waveInfoTxt->SetText("Wave " + text);
}
