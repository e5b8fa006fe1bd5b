#include "game/shop/ShopPanel.h"

#include "game/crowd/CharacterTypeDefaults.h"
#include "game/save/Resource.h"
#include "game/shop/ShopRow.h"
#include "game/shop/Upgrades.h"
#include "game/ui/NumberFormat.h"


#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// "12", "12.5": at most one decimal, none when it would read ".0".
std::string Tenths(double value) {
    char text[32];
    const double tenths = std::round(value * 10.0) / 10.0;
    if (tenths == std::floor(tenths)) std::snprintf(text, sizeof text, "%.0f", tenths);
    else std::snprintf(text, sizeof text, "%.1f", tenths);
    return text;
}

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

} // namespace

void ShopPanel::Describe(FieldVisitor& v) {
    v.Field("upgrades", upgrades);
    v.Field("coins", coins);
    v.Field("archerType", archerType);
    v.Field("coinLabel", coinLabel);
    v.Field("rows", rows);
    v.Field("rowTemplate", rowTemplate);
    v.Field("rowSpacing", rowSpacing);
    if (!(rowSpacing > 0.0f)) v.Refuse("rowSpacing", "rows need room: above 0, got " + std::to_string(rowSpacing));
    v.Field("box", box);
    v.Field("boxPadding", boxPadding);
    if (!(boxPadding >= 0.0f)) v.Refuse("boxPadding", "cannot be negative, got " + std::to_string(boxPadding));
}

void ShopPanel::OnCreate() {
    if (!upgrades || !coins || !archerType || !rows || !rowTemplate)
        throw std::runtime_error("ShopPanel on " + Node().Path() + " needs upgrades, coins, archerType, rows and rowTemplate");
    for (size_t i = 0; i < upgrades->Count(); ++i) {
        SceneNode& made = Engine::Current().Instantiate(*rowTemplate, rows->Position(), Quat::Identity(), rows.Get());
        made.SetName("Row " + upgrades->Definition(i).name);
        ShopRow* row = made.GetComponent<ShopRow>();
        if (!row) throw std::runtime_error("ShopPanel on " + Node().Path() + ": its row template " + rowTemplate->Name() + " has no ShopRow");
        if (auto* rect = made.GetComponent<volley::RectTransform>()) rect->SetAnchoredPosition(Vec2{0.0f, -rowSpacing * float(i)});
        row->Bind(*this, i);
        madeRows.push_back(row);
    }
    if (volley::RectTransform* backing = box.UnsafeGet())
        backing->SetSizeDelta(Vec2{backing->SizeDelta().x, boxPadding + rowSpacing * float(madeRows.size())});
}

void ShopPanel::OnEnable() {
    bBoughtSinceOpened = false;
    for (const Ref<ShopRow>& row : madeRows)
        if (ShopRow* shown = row.UnsafeGet()) shown->noteLabel->SetText("");
    Refresh();
    bPausedTheGame = !Time::Paused();
    Time::SetPaused(true);
}

void ShopPanel::OnUpdate() {
    // P, Escape or the pause button would let the game run on behind the shop.
    if (Time::Paused()) return;
    Time::SetPaused(true);
    bPausedTheGame = true;
}

void ShopPanel::OnDisable() {
    if (bPausedTheGame) Time::SetPaused(false);
    bPausedTheGame = false;
}

void ShopPanel::Buy(size_t index) {
    if (index >= madeRows.size()) return;
    const Upgrades::EBuyResult result = upgrades->Buy(index, *coins);
    for (size_t i = 0; i < madeRows.size(); ++i) {
        ShopRow* row = madeRows[i].UnsafeGet();
        if (!row) continue;
        const bool bRefused = i == index && result == Upgrades::EBuyResult::BR_NotEnoughCoins;
        row->noteLabel->SetText(bRefused ? NOT_ENOUGH_COINS : "");
    }
    if (result == Upgrades::EBuyResult::BR_Bought) bBoughtSinceOpened = true;
    Refresh();
}

std::string ShopPanel::EffectText(const UpgradeDefinition& definition, int rank) const {
    auto figure = [&](int at) -> std::string {
        const double share = Upgrades::EffectAt(definition, at);
        switch (definition.effect) {
        case EUpgradeEffect::UE_StartingArchers: {
            // Put in front, not "+" + text: g++ 12 at -O3 warns (-Wrestrict) of a copy that
            // cannot overlap.
            std::string text = FormatWhole(share);
            text.insert(text.begin(), '+');
            return text;
        }
        case EUpgradeEffect::UE_ArrowDamage: return Tenths(archerType->AttackPower() * (1.0 + share));
        case EUpgradeEffect::UE_WallStrength: return FormatWhole(100.0 * (1.0 + share)) + "%";
        case EUpgradeEffect::UE_AttackRate: return Seconds(archerType->AttackRate() / (1.0 + share));
        }
        return "";
    };
    const char* what = "";
    const char* unit = "";
    switch (definition.effect) {
    case EUpgradeEffect::UE_StartingArchers: unit = " archers"; break;
    case EUpgradeEffect::UE_ArrowDamage: what = "damage "; break;
    case EUpgradeEffect::UE_WallStrength: what = "strength "; break;
    case EUpgradeEffect::UE_AttackRate: what = "pause "; break;
    }
    std::string text = "<b>" + definition.name + "</b>: " + what + figure(rank);
    if (rank < definition.TopRank()) text += " \u2192 " + figure(rank + 1);
    return text + unit;
}

void ShopPanel::Refresh() {
    if (volley::TextLabel* label = coinLabel.UnsafeGet()) label->SetText(CoinText(coins->Amount()));
    for (size_t i = 0; i < madeRows.size(); ++i) {
        ShopRow* row = madeRows[i].UnsafeGet();
        if (!row) continue;
        const UpgradeDefinition& definition = upgrades->Definition(i);
        const int rank = upgrades->Rank(i);
        const std::string ranks = " of " + std::to_string(definition.TopRank());
        row->effectLabel->SetText(EffectText(definition, rank));
        if (const std::optional<int> price = upgrades->NextPrice(i)) {
            row->priceLabel->SetText(std::to_string(*price) + " coins for rank " + std::to_string(rank + 1) + ranks);
            row->buyLabel->SetText("Buy");
            row->buyButton->SetInteractable(true);
        } else {
            row->priceLabel->SetText("Rank " + std::to_string(rank) + ranks);
            row->buyLabel->SetText(TOP_RANK);
            row->buyButton->SetInteractable(false);
        }
    }
}
