#pragma once
// LevelEndReport: the figures on the end screens. At the level's end (the first OnWin or
// OnLose of the level: the result stands) it fills the labels of the panel that shows it:
// for a loss the reason (the wall, or the crowd), then the enemies killed, the archers and
// the wall left and the coins earned in this level (LevelFigures, the summary line's
// figures), and the coin total counting up from what the level began with to what it has
// now. The count runs on unscaled time: the lose screen stops game time a second in. Coins
// spent after that (in the shop the win screen opens) show in the total at once.
//
// It sits on a node that is active from the start (the end screens' parent), since the
// panels themselves are hidden until the end; a label left empty is simply not filled.

#include "game/core/EngineTypes.h"
#include "game/save/Resource.h"

#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"

#include <string>

struct LevelFigures;

class LevelEndReport : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The coins the level earns (the Coins resource).
    Ref<Resource> coins;
    Ref<volley::TextLabel> winFigures;
    Ref<volley::TextLabel> winCoinTotal;
    Ref<volley::TextLabel> loseReason;
    Ref<volley::TextLabel> loseFigures;
    Ref<volley::TextLabel> loseCoinTotal;
    /// Seconds of real time the coin total takes to count up, after `countUpDelay`.
    float countUpTime = 1.0f;
    float countUpDelay = 0.4f;

    /// What a loss is put down to: the wall first, then the crowd; empty when neither fell.
    static std::string LossReason(const LevelFigures& figures);
    /// The figures' lines, as the end screens show them.
    static std::string FiguresText(const LevelFigures& figures, int coinsEarned);
    /// The coin total's text for a shown amount.
    static std::string CoinTotalText(int amount);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WinHandler();
    void LoseHandler();
    void Report(bool bWon);
    void ShowCoinTotal();
    void CoinsChanged(int amount);

    int coinsAtStart = 0;
    float shownCoins = 0.0f;
    bool bReported = false;
    Ref<volley::TextLabel> countingLabel;
    volley::Tween countUp;
    bool bFollowingCoins = false;
};
