#include "game/ui/LevelEndReport.h"

#include "game/core/EventManager.h"
#include "game/ui/LevelFigures.h"
#include "game/ui/NumberFormat.h"

#include "engine/tween/Tween.h"

#include <cmath>
#include <sstream>

void LevelEndReport::Describe(FieldVisitor& v) {
    v.Field("coins", coins);
    v.Field("winFigures", winFigures);
    v.Field("winCoinTotal", winCoinTotal);
    v.Field("loseReason", loseReason);
    v.Field("loseFigures", loseFigures);
    v.Field("loseCoinTotal", loseCoinTotal);
    v.Field("countUpTime", countUpTime);
    if (countUpTime < 0.0f) v.Refuse("countUpTime", "a duration cannot be negative, got " + std::to_string(countUpTime));
    v.Field("countUpDelay", countUpDelay);
    if (countUpDelay < 0.0f) v.Refuse("countUpDelay", "a delay cannot be negative, got " + std::to_string(countUpDelay));
}

void LevelEndReport::OnCreate() {
    // Created with the level scene, before any enemy has paid anything.
    if (Resource* resource = coins.UnsafeGet()) coinsAtStart = resource->Amount();
}

void LevelEndReport::OnEnable() {
    EventManager::OnWin.Add(this, &LevelEndReport::WinHandler);
    EventManager::OnLose.Add(this, &LevelEndReport::LoseHandler);
}

void LevelEndReport::OnDisable() {
    EventManager::OnWin.Remove(this, &LevelEndReport::WinHandler);
    EventManager::OnLose.Remove(this, &LevelEndReport::LoseHandler);
    // The resource outlives the scene: no handler of ours may stay on it.
    if (Resource* resource = coins.UnsafeGet(); resource && bFollowingCoins)
        resource->OnValueChanged.Remove(this, &LevelEndReport::CoinsChanged);
    bFollowingCoins = false;
}

void LevelEndReport::WinHandler() {
    Report(true);
}

void LevelEndReport::LoseHandler() {
    Report(false);
}

std::string LevelEndReport::LossReason(const LevelFigures& figures) {
    if (figures.WallFell()) return "The wall fell";
    if (figures.archersLeft == 0) return "Your archers fell";
    return "";
}

std::string LevelEndReport::FiguresText(const LevelFigures& figures, int coinsEarned) {
    std::ostringstream text;
    text << "Enemies killed: " << figures.enemiesKilled << "\n"
         << "Archers left: " << figures.archersLeft << "\n"
         << "Wall left: " << FormatPercent(figures.wallLeft, figures.wallMax)
         << "%\n"
         << "Coins earned: " << coinsEarned;
    return text.str();
}

std::string LevelEndReport::CoinTotalText(int amount) {
    return "Coins: " + std::to_string(amount);
}

void LevelEndReport::Report(bool bWon) {
    // The end-of-level buttons raise OnWin or OnLose again on their way out; the first stands.
    if (bReported) return;
    bReported = true;
    const LevelFigures figures = LevelFigures::Measure();
    const int coinsNow = coins ? coins->Amount() : coinsAtStart;
    if (volley::TextLabel* label = (bWon ? winFigures : loseFigures).UnsafeGet())
        label->SetText(FiguresText(figures, coinsNow - coinsAtStart));
    if (!bWon)
        if (volley::TextLabel* label = loseReason.UnsafeGet()) label->SetText(LossReason(figures));

    countingLabel = bWon ? winCoinTotal : loseCoinTotal;
    shownCoins = static_cast<float>(coinsAtStart);
    ShowCoinTotal();
    if (Resource* resource = coins.UnsafeGet(); resource && !bFollowingCoins) {
        resource->OnValueChanged.Add(this, &LevelEndReport::CoinsChanged);
        bFollowingCoins = true;
    }
    if (coinsNow == coinsAtStart) return;
    countUp = volley::Tween::Float([this] { return shownCoins; }, [this](float value) { shownCoins = value; },
                                   static_cast<float>(coinsNow), countUpTime)
                  .SetDelay(countUpDelay)
                  .SetUpdate(true)
                  .SetEase(volley::Ease::E_Linear)
                  .SetTarget(*this)
                  .OnUpdate([this] { ShowCoinTotal(); });
}

void LevelEndReport::CoinsChanged(int amount) {
    countUp.Kill();
    shownCoins = static_cast<float>(amount);
    ShowCoinTotal();
}

void LevelEndReport::ShowCoinTotal() {
    if (volley::TextLabel* label = countingLabel.UnsafeGet())
        label->SetText(CoinTotalText(static_cast<int>(std::lround(shownCoins))));
}
