#pragma once
// Upgrades: what the coins buy between levels, and the rank of each upgrade bought so far.
// The upgrades themselves (name, effect, amount per rank, one price per rank) are data, in the
// asset's own file; the ranks are kept in the asset's encrypted save file like any saveable
// asset's values, written at every purchase. A level reads the ranks once, at its start
// (StoreManager); a purchase changes nothing of a level already running.
//
//   {"type": "Upgrades", "upgrades": [
//     {"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": [8, 15, 25, 40, 60]}]}
//
// Each upgrade has as many ranks as prices (its top rank); prices[r] buys rank r + 1 and must
// rise from rank to rank. A file outside the ranges below is refused whole, naming the field.
//
// Payload: int32 format (1), int32 count, then per upgrade a uint32 name length, the name's
// bytes and the int32 rank, all little-endian. Ranks are kept by name, so upgrades added to or
// taken from the data later keep what was bought: the rank of a name the data no longer has is
// kept and written back, and a rank above a lowered top rank counts as the top rank.

#include "game/save/Saveable.h"
#include "game/shop/UpgradeEffects.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class Resource;

struct UpgradeDefinition {
    static constexpr size_t MAX_NAME_LENGTH = 20;
    static constexpr int MAX_RANKS = 10;
    static constexpr int MAX_PRICE = 1000000;
    static constexpr int MAX_EXTRA_ARCHERS_PER_RANK = 20;
    static constexpr float MAX_SHARE_PER_RANK = 10.0f;

    /// Shown in the shop and the log: letters, digits and spaces, 1 to 20 of them.
    std::string name;
    EUpgradeEffect effect = EUpgradeEffect::UE_StartingArchers;
    /// What one rank adds: whole archers (1 to 20) for StartingArchers, otherwise a share
    /// above 0 and at most 10 (0.25: +25 %).
    float perRank = 0.0f;
    /// prices[r] buys rank r + 1: 1 to 10 of them, each 1 to 1000000 coins, rising.
    std::vector<int> prices;

    void Describe(FieldVisitor& visitor);
    int TopRank() const { return static_cast<int>(prices.size()); }
};

class Upgrades : public Talvik::SaveSystem::Saveable {
public:
    /// As many rows as the shop's panel has room for.
    static constexpr size_t MAX_UPGRADES = 5;
    static constexpr int PAYLOAD_FORMAT = 1;

    enum class EBuyResult { BR_Bought, BR_NotEnoughCoins, BR_TopRank };

    void Describe(FieldVisitor& visitor) override;

    size_t Count() const { return upgrades.size(); }
    /// `index` below Count(); throws std::out_of_range otherwise.
    const UpgradeDefinition& Definition(size_t index) const { return upgrades.at(index); }
    /// 0 (nothing bought) to the upgrade's top rank.
    int Rank(size_t index) const;
    /// The price of the next rank; none at the top rank.
    std::optional<int> NextPrice(size_t index) const;

    /// Buys the next rank of upgrade `index` with `coins`, when it is below its top rank and
    /// the coins pay for it: the rank is saved first, then the price is taken, so a crash in
    /// between never takes coins for nothing. Logs the purchase or the refusal (Info). Errors
    /// of the saves escape, after the values in memory have changed.
    EBuyResult Buy(size_t index, Resource& coins);

    /// The effects of the ranks now.
    UpgradeEffects Effects() const;
    /// What `rank` ranks of `definition` come to on their own: archers, or the share added.
    static float EffectAt(const UpgradeDefinition& definition, int rank) { return definition.perRank * float(rank); }

    /// Raised after every purchase and every load.
    Signal<> OnRanksChanged;

protected:
    void OnEnable() override;

private:
    void WriteData(volley::BinaryWriter& writer);
    void ReadData(volley::BinaryReader& reader);
    void Save();

    std::vector<UpgradeDefinition> upgrades;
    std::vector<int> ranks; // by index into `upgrades`
    // Saved ranks of names the data does not have (any more); written back with every save.
    std::vector<std::pair<std::string, int>> otherRanks;
};
