#include "game/shop/Upgrades.h"

#include "game/save/Resource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace {

// Generous bounds for a payload: far beyond what any data file allows, short of a bad length
// making the reader allocate gigabytes.
constexpr int32_t MAX_SAVED_ENTRIES = 256;
constexpr uint32_t MAX_SAVED_NAME = 256;

bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > UpgradeDefinition::MAX_NAME_LENGTH) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == ' '; });
}

} // namespace

void UpgradeDefinition::Describe(FieldVisitor& v) {
    v.Field("name", name);
    if (!IsPlainName(name))
        v.Refuse("name", "needs 1 to " + std::to_string(MAX_NAME_LENGTH) + " letters, digits or inner spaces, got \"" + name + "\"");
    v.Field("effect", effect);
    v.Field("perRank", perRank);
    if (effect == EUpgradeEffect::UE_StartingArchers) {
        if (!(perRank >= 1.0f && perRank <= float(MAX_EXTRA_ARCHERS_PER_RANK)) || perRank != std::floor(perRank))
            v.Refuse("perRank", "StartingArchers adds whole archers, 1 to " + std::to_string(MAX_EXTRA_ARCHERS_PER_RANK) +
                                    " a rank, got " + std::to_string(perRank));
    } else if (!(perRank > 0.0f && perRank <= MAX_SHARE_PER_RANK)) {
        v.Refuse("perRank", "a share above 0 and at most 10 a rank (0.25: +25 %), got " + std::to_string(perRank));
    }
    v.Field("prices", prices);
    if (prices.empty() || prices.size() > size_t(MAX_RANKS))
        v.Refuse("prices", "one price a rank, 1 to " + std::to_string(MAX_RANKS) + " of them, got " + std::to_string(prices.size()));
    for (size_t i = 0; i < prices.size(); ++i) {
        if (prices[i] < 1 || prices[i] > MAX_PRICE)
            v.Refuse("prices", "rank " + std::to_string(i + 1) + " costs " + std::to_string(prices[i]) + ": a price is 1 to " +
                                   std::to_string(MAX_PRICE) + " coins");
        if (i > 0 && prices[i] <= prices[i - 1])
            v.Refuse("prices", "prices rise from rank to rank: rank " + std::to_string(i + 1) + " costs " +
                                   std::to_string(prices[i]) + ", rank " + std::to_string(i) + " " + std::to_string(prices[i - 1]));
    }
}

void Upgrades::Describe(FieldVisitor& v) {
    v.Field("upgrades", upgrades);
    if (upgrades.empty() || upgrades.size() > MAX_UPGRADES)
        v.Refuse("upgrades", "the shop shows 1 to " + std::to_string(MAX_UPGRADES) + " upgrades, got " + std::to_string(upgrades.size()));
    for (size_t i = 0; i < upgrades.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (upgrades[i].name == upgrades[j].name) v.Refuse("upgrades", "two upgrades are named \"" + upgrades[i].name + "\"");
}

void Upgrades::OnEnable() {
    ranks.resize(upgrades.size(), 0);
    Initialize(Name());
    Load([this](volley::BinaryReader& reader) { ReadData(reader); });
}

int Upgrades::Rank(size_t index) const {
    return index < ranks.size() ? ranks[index] : 0;
}

std::optional<int> Upgrades::NextPrice(size_t index) const {
    const UpgradeDefinition& definition = Definition(index);
    const int rank = Rank(index);
    if (rank >= definition.TopRank()) return std::nullopt;
    return definition.prices[static_cast<size_t>(rank)];
}

Upgrades::EBuyResult Upgrades::Buy(size_t index, Resource& coins) {
    const UpgradeDefinition& definition = Definition(index);
    const std::optional<int> price = NextPrice(index);
    if (!price) return EBuyResult::BR_TopRank;
    const int rank = Rank(index) + 1;
    const int have = coins.Amount();
    if (have < *price) {
        volley::Log::Info("not enough coins for " + definition.name + " rank " + std::to_string(rank) + ": " +
                          std::to_string(*price) + ", have " + std::to_string(have));
        return EBuyResult::BR_NotEnoughCoins;
    }
    ranks.resize(upgrades.size(), 0);
    ranks[index] = rank;
    try {
        Save();
    } catch (...) {
        // A rank that is not saved is not bought: no coins are taken, and none given away.
        ranks[index] = rank - 1;
        volley::Log::Info("not bought: " + definition.name + " rank " + std::to_string(rank) +
                          ", whose save could not be written; the coins are kept");
        throw;
    }
    coins.SetAmount(have - *price);
    volley::Log::Info("bought " + definition.name + " rank " + std::to_string(rank) + " for " + std::to_string(*price) +
                      " coins; " + std::to_string(coins.Amount()) + " left");
    OnRanksChanged.Raise();
    return EBuyResult::BR_Bought;
}

UpgradeEffects Upgrades::Effects() const {
    UpgradeEffects effects;
    float arrowShare = 0.0f, wallShare = 0.0f, rateShare = 0.0f;
    for (size_t i = 0; i < upgrades.size(); ++i) {
        const float amount = EffectAt(upgrades[i], Rank(i));
        switch (upgrades[i].effect) {
        case EUpgradeEffect::UE_StartingArchers: effects.extraArchers += static_cast<int>(amount); break;
        case EUpgradeEffect::UE_ArrowDamage: arrowShare += amount; break;
        case EUpgradeEffect::UE_WallStrength: wallShare += amount; break;
        case EUpgradeEffect::UE_AttackRate: rateShare += amount; break;
        }
    }
    // Nothing bought leaves exactly 1: an unchanged level plays to the same bits.
    effects.arrowDamageScale = 1.0f + arrowShare;
    effects.wallDamageTakenScale = 1.0f / (1.0f + wallShare);
    effects.attackPauseScale = 1.0f / (1.0f + rateShare);
    return effects;
}

void Upgrades::Save() {
    Saveable::Save([this](volley::BinaryWriter& writer) { WriteData(writer); });
}

void Upgrades::WriteData(volley::BinaryWriter& writer) {
    writer.WriteInt32(PAYLOAD_FORMAT);
    writer.WriteInt32(static_cast<int32_t>(upgrades.size() + otherRanks.size()));
    auto entry = [&](const std::string& upgrade, int rank) {
        writer.WriteUInt32(static_cast<uint32_t>(upgrade.size()));
        writer.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(upgrade.data()), upgrade.size()));
        writer.WriteInt32(rank);
    };
    for (size_t i = 0; i < upgrades.size(); ++i) entry(upgrades[i].name, Rank(i));
    for (const auto& [upgrade, rank] : otherRanks) entry(upgrade, rank);
}

void Upgrades::ReadData(volley::BinaryReader& reader) {
    // Read whole before anything is applied: a payload that does not parse changes nothing.
    auto malformed = [&](const std::string& what) {
        return std::runtime_error(Name() + ": the saved ranks cannot be read: " + what);
    };
    const int32_t format = reader.ReadInt32();
    if (format != PAYLOAD_FORMAT) throw malformed("format " + std::to_string(format) + ", not " + std::to_string(PAYLOAD_FORMAT));
    const int32_t count = reader.ReadInt32();
    if (count < 0 || count > MAX_SAVED_ENTRIES) throw malformed(std::to_string(count) + " entries");
    std::vector<std::pair<std::string, int>> saved;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t length = reader.ReadUInt32();
        if (length == 0 || length > MAX_SAVED_NAME) throw malformed("entry " + std::to_string(i) + " has a name of " + std::to_string(length) + " bytes");
        std::string upgrade(length, '\0');
        reader.ReadExactly(std::span<uint8_t>(reinterpret_cast<uint8_t*>(upgrade.data()), upgrade.size()));
        const int32_t rank = reader.ReadInt32();
        if (rank < 0) throw malformed(upgrade + " at rank " + std::to_string(rank));
        saved.emplace_back(std::move(upgrade), rank);
    }

    ranks.assign(upgrades.size(), 0);
    otherRanks.clear();
    for (std::pair<std::string, int>& entry : saved) {
        const std::string& upgrade = entry.first;
        const auto known = std::find_if(upgrades.begin(), upgrades.end(), [&](const UpgradeDefinition& d) { return d.name == upgrade; });
        if (known == upgrades.end()) {
            otherRanks.push_back(std::move(entry));
            continue;
        }
        ranks[static_cast<size_t>(known - upgrades.begin())] = std::min(entry.second, known->TopRank());
    }
    OnRanksChanged.Raise();
}
