#include "game/save/Encryption.h"
#include "game/save/LevelProgression.h"
#include "game/save/Resource.h"
#include "game/save/SavePassphrase.h"
#include "game/shop/Upgrades.h"

#include "game/save/SaveEnvironment.h"
#include "game/save/SaveTestData.h"

#include "engine/data/DataError.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BinaryWriter.h"
#include "support/EngineFixture.h"

#include <sstream>

using savetest::ReadBytes;
using savetest::WriteBytes;
using volley::LogChannel;

namespace {

constexpr const char* TWO_UPGRADES = R"({"type": "Upgrades", "upgrades": [
  {"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": [5, 10, 20]},
  {"name": "Wall", "effect": "WallStrength", "perRank": 0.25, "prices": [3, 6]}]})";

// Coins, the level reached and two upgrades in a temporary assets folder; every Restart is a
// new run of the game over the same data folder.
class UpgradesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        temp.Write("assets/build.json", R"({"scenes": []})");
        temp.Write("assets/data/Coins.json", R"({"type": "Resource", "minimum": 0, "maximum": 100000, "amount": 0})");
        temp.Write("assets/data/Level.json", R"({"type": "LevelProgression", "currentLevel": 1})");
        temp.Write("assets/data/Upgrades.json", TWO_UPGRADES);
        Restart();
    }
    void Restart() {
        MakeEngine(temp.Path() / "assets");
        log->Clear();
    }
    Upgrades& Shop() { return GetEngine().Assets().Load<Upgrades>("Upgrades"); }
    Resource& Coins() { return GetEngine().Assets().Load<Resource>("Coins"); }
    LevelProgression& Level() { return GetEngine().Assets().Load<LevelProgression>("Level"); }
    std::vector<int> Ranks() {
        std::vector<int> ranks;
        for (size_t i = 0; i < Shop().Count(); ++i) ranks.push_back(Shop().Rank(i));
        return ranks;
    }

    savetest::PassphraseEnvironment environment; // the data folder's setting decides
};

TEST_F(UpgradesTest, RanksSaveAtEveryPurchaseAndComeBackByName) {
    Coins().SetAmount(100);
    ASSERT_EQ(Shop().Buy(0, Coins()), Upgrades::EBuyResult::BR_Bought);
    ASSERT_EQ(Shop().Buy(0, Coins()), Upgrades::EBuyResult::BR_Bought);
    ASSERT_EQ(Shop().Buy(1, Coins()), Upgrades::EBuyResult::BR_Bought);

    Restart();
    EXPECT_EQ(Ranks(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Coins().Amount(), 100 - 5 - 10 - 3);
    const UpgradeEffects effects = Shop().Effects();
    EXPECT_FLOAT_EQ(effects.arrowDamageScale, 1.4f);
    EXPECT_FLOAT_EQ(effects.wallDamageTakenScale, 1.0f / 1.25f);
    EXPECT_EQ(effects.extraArchers, 0);
    EXPECT_EQ(effects.attackPauseScale, 1.0f);

    // The data changes under the save: the Wall goes, the Arrows keep one rank, a Crowd comes.
    temp.Write("assets/data/Upgrades.json", R"({"type": "Upgrades", "upgrades": [
      {"name": "Crowd", "effect": "StartingArchers", "perRank": 2, "prices": [4]},
      {"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": [5]}]})");
    Restart();
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 1})) << "Arrows bought to rank 2 count as their new top rank";
    ASSERT_EQ(Shop().Buy(0, Coins()), Upgrades::EBuyResult::BR_Bought);
    EXPECT_EQ(Shop().Effects().extraArchers, 2);

    // Back to the first data: the Wall's rank outlived the save made without it.
    temp.Write("assets/data/Upgrades.json", TWO_UPGRADES);
    Restart();
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 1}));
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0);
    EXPECT_EQ(log->Count(LogChannel::LC_Warning), 0);
}

TEST_F(UpgradesTest, PricesRiseRankByRankAndShortCoinsBuyNothing) {
    struct Case {
        const char* label;
        int coins;
        int boughtBefore; // ranks of `index` bought first, with coins given for them
        size_t index;
        Upgrades::EBuyResult result;
        int coinsAfter;
        int rankAfter;
        const char* line; // logged, or "" for nothing
    };
    using R = Upgrades::EBuyResult;
    const Case cases[] = {
        {"the exact price", 5, 0, 0, R::BR_Bought, 0, 1, "bought Arrows rank 1 for 5 coins; 0 left"},
        {"one coin short", 4, 0, 0, R::BR_NotEnoughCoins, 4, 0, "not enough coins for Arrows rank 1: 5, have 4"},
        {"no coins", 0, 0, 1, R::BR_NotEnoughCoins, 0, 0, "not enough coins for Wall rank 1: 3, have 0"},
        {"the second rank costs more", 9, 1, 0, R::BR_NotEnoughCoins, 9, 1, "not enough coins for Arrows rank 2: 10, have 9"},
        {"the last rank", 25, 2, 0, R::BR_Bought, 5, 3, "bought Arrows rank 3 for 20 coins; 5 left"},
        {"past the top rank", 50, 2, 1, R::BR_TopRank, 50, 2, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(temp.Path() / "data");
        Restart();
        for (int i = 0; i < c.boughtBefore; ++i) {
            Coins().SetAmount(*Shop().NextPrice(c.index));
            ASSERT_EQ(Shop().Buy(c.index, Coins()), R::BR_Bought) << c.label;
        }
        Coins().SetAmount(c.coins);
        log->Clear();
        EXPECT_EQ(Shop().Buy(c.index, Coins()), c.result) << c.label;
        EXPECT_EQ(Coins().Amount(), c.coinsAfter) << c.label;
        EXPECT_EQ(Shop().Rank(c.index), c.rankAfter) << c.label;
        if (*c.line) EXPECT_TRUE(log->Contains(LogChannel::LC_Info, c.line)) << c.label;
        else EXPECT_FALSE(log->Contains("coins")) << c.label;
        Restart();
        EXPECT_EQ(Shop().Rank(c.index), c.rankAfter) << c.label << ": as saved";
    }
}

// A failed save no longer throws out of it: the purchase checks its own save, so a full disk
// never takes coins for a rank that the next start would not have.
TEST_F(UpgradesTest, APurchaseWhoseSaveFailsIsNotMade) {
    Coins().SetAmount(50);
    volley::AtomicFile::SetFaultHookForTesting(
        [](volley::AtomicFile::Step step, const std::filesystem::path&) { return step == volley::AtomicFile::Step::S_Write; });
    EXPECT_THROW(Shop().Buy(0, Coins()), std::runtime_error);
    volley::AtomicFile::SetFaultHookForTesting({});
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 0}));
    EXPECT_EQ(Coins().Amount(), 50);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "Could not save Upgrades: cannot write"));
    Restart();
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 0}));
    EXPECT_EQ(Coins().Amount(), 50);
}

TEST_F(UpgradesTest, ADamagedSaveIsMovedAsideAndTheOtherSavesStay) {
    Coins().SetAmount(20);
    Shop().Buy(1, Coins());
    Level().SetCurrentLevel(4);
    const std::string coinsSave = ReadBytes(Coins().FilePath());
    const std::string levelSave = ReadBytes(Level().FilePath());
    const std::string upgradesSave = Shop().FilePath();
    std::string flipped = ReadBytes(upgradesSave);
    flipped[60] = char(flipped[60] ^ 0x10);
    WriteBytes(upgradesSave, flipped);

    Restart();
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "An error occured while decrypting the saved file for: Upgrades. File is moved to " +
                                                         Shop().DamagedFilePath()));
    EXPECT_EQ(ReadBytes(Shop().DamagedFilePath()), flipped);
    EXPECT_FALSE(std::filesystem::exists(upgradesSave));
    EXPECT_EQ(Coins().Amount(), 17);
    EXPECT_EQ(Level().CurrentLevel(), 4);
    EXPECT_EQ(ReadBytes(Coins().FilePath()), coinsSave);
    EXPECT_EQ(ReadBytes(Level().FilePath()), levelSave);

    // A container that is sound but holds ranks in another format changes nothing either.
    Shop().Buy(0, Coins());
    std::ostringstream payload;
    volley::BinaryWriter writer(payload);
    writer.WriteInt32(Upgrades::PAYLOAD_FORMAT + 1);
    writer.WriteInt32(0);
    writer.Flush();
    WriteBytes(temp.Path() / "plain", payload.str());
    Encryption::EncryptFile(temp.Path() / "plain", upgradesSave, SavePassphrase::Resolve(temp.Path() / "data"));
    Shop().Enable();
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 0})) << "read anew, and refused";
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "Upgrades: the saved ranks cannot be read: format 2, not 1"));
    EXPECT_EQ(Coins().Amount(), 12);
}

TEST_F(UpgradesTest, MalformedDataIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* upgrades;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {R"({"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": [5, 5]})", "upgrades[0].prices", "prices rise"},
        {R"({"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": [0, 5]})", "upgrades[0].prices", "a price is 1 to"},
        {R"({"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": []})", "upgrades[0].prices", "1 to 10 of them"},
        {R"({"name": "Arrows", "effect": "ArrowDamage", "perRank": 0, "prices": [5]})", "upgrades[0].perRank", "a share above 0"},
        {R"({"name": "Crowd", "effect": "StartingArchers", "perRank": 1.5, "prices": [5]})", "upgrades[0].perRank", "whole archers"},
        {R"({"name": "Crowd", "effect": "Speed", "perRank": 1, "prices": [5]})", "upgrades[0].effect", "\"Speed\" is not one of"},
        {R"({"name": "<b>", "effect": "ArrowDamage", "perRank": 0.2, "prices": [5]})", "upgrades[0].name", "letters, digits"},
        {R"({"name": "Arrows", "effect": "ArrowDamage", "perRank": 0.2, "prices": [5], "colour": 1})", "upgrades[0].colour", "unknown field"},
    };
    for (const Case& c : cases) {
        temp.Write("assets/data/Upgrades.json", std::string(R"({"type": "Upgrades", "upgrades": [)") + c.upgrades + "]}");
        Restart();
        try {
            Shop();
            ADD_FAILURE() << "accepted: " << c.upgrades;
        } catch (const volley::DataError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("Upgrades.json"), std::string::npos) << text;
            EXPECT_NE(text.find(c.field), std::string::npos) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
    // The list as a whole: empty, a name twice, more rows than the shop has room for.
    auto upgrade = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "effect": "ArrowDamage", "perRank": 0.2, "prices": [5]})";
    };
    std::string six;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) six += (six.empty() ? "" : ",") + upgrade(name);
    for (const std::string& list : {std::string(), upgrade("A") + "," + upgrade("A"), six}) {
        temp.Write("assets/data/Upgrades.json", R"({"type": "Upgrades", "upgrades": [)" + list + "]}");
        Restart();
        try {
            Shop();
            ADD_FAILURE() << "accepted: " << list;
        } catch (const volley::DataError& error) {
            EXPECT_NE(std::string(error.what()).find("Upgrades.json"), std::string::npos) << error.what();
            EXPECT_EQ(error.FieldName(), "Upgrades.upgrades") << error.what();
        }
    }
}

} // namespace
