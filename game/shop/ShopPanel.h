#pragma once
// ShopPanel: the shop, on the interface's store parent. The UI manager opens it over the
// pre-game screen (store open button) or the win screen (its Shop button) and closes it
// (store close button). It shows the coin total and one row per upgrade (a copy of
// `rowTemplate` under `rows`, `rowSpacing` apart), made when the panel is first shown; `box`,
// the panel's backing, is made `boxPadding` plus the rows tall.
//
// A Buy press buys the row's next rank when the coins pay for it (Upgrades::Buy); short of
// coins the row says "Not enough coins" and nothing is bought; at the top rank its button reads
// "Max" and cannot be pressed. While the panel is open the game is paused (Time::Paused), as
// the settings panel does; closing it resumes, unless the player had paused before.

#include "game/core/EngineTypes.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <vector>

class CharacterTypeDefaults;
class Resource;
class ShopRow;
class Upgrades;
struct UpgradeDefinition;

class ShopPanel : public Component {
public:
    static constexpr const char* NOT_ENOUGH_COINS = "Not enough coins";
    static constexpr const char* TOP_RANK = "Max";

    void Describe(FieldVisitor& visitor) override;

    Ref<Upgrades> upgrades;
    Ref<Resource> coins;
    /// The archers the upgrades improve, for the figures the rows show.
    Ref<CharacterTypeDefaults> archerType;
    Ref<volley::TextLabel> coinLabel;
    Ref<SceneNode> rows;
    Ref<Template> rowTemplate;
    /// Canvas units from one row's top to the next one's.
    float rowSpacing = 230.0f;
    Ref<volley::RectTransform> box;
    /// Canvas units of the box above and below the rows.
    float boxPadding = 280.0f;

    /// Buys the next rank of upgrade `index`, or says on its row why not.
    void Buy(size_t index);
    /// Whether something was bought since the panel was last opened.
    bool BoughtSinceOpened() const { return bBoughtSinceOpened; }
    /// The rows, in the order of the upgrades; empty until the panel was first shown.
    const std::vector<Ref<ShopRow>>& Rows() const { return madeRows; }

    /// "Arrows: damage 10 → 12" for `definition` at `rank` (and its next rank, if any).
    std::string EffectText(const UpgradeDefinition& definition, int rank) const;
    static std::string CoinText(int amount) { return "Coins: " + std::to_string(amount); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Refresh();

    std::vector<Ref<ShopRow>> madeRows;
    bool bPausedTheGame = false; // the pause is this panel's to end
    bool bBoughtSinceOpened = false;
};
