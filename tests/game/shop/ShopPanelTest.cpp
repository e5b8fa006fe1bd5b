#include "support/LevelInterface.h"

#include "game/core/EventManager.h"
#include "game/save/Resource.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRow.h"
#include "game/shop/Upgrades.h"
#include "game/ui/PauseButton.h"
#include "game/ui/UIManager.h"


using volley::SceneNode;
using volley::Time;
using volley::Vec2;

namespace {

struct StartProbe {
    int starts = 0;
    void Started() { ++starts; }
};

// The level's interface with the shipped shop, pressed by a finger through the input.
class ShopPanelTest : public testsupport::LevelInterfaceTest {
protected:
    void SetUp() override {
        LevelInterfaceTest::SetUp();
        EventManager::OnGameStart.Add(&probe, &StartProbe::Started);
    }
    void TearDown() override {
        EventManager::OnGameStart.Remove(&probe, &StartProbe::Started);
        LevelInterfaceTest::TearDown();
    }

    ShopPanel& Shop() { return *ui->storeParent->GetComponent<ShopPanel>(); }
    Resource& Coins() { return engine->Assets().Load<Resource>("Coins"); }
    ShopRow& Row(const std::string& name) {
        for (const Ref<ShopRow>& row : Shop().Rows())
            if (row->Node().Name() == "Row " + name) return *row;
        throw std::runtime_error("no row " + name);
    }

    StartProbe probe;
};

TEST_F(ShopPanelTest, OpenedOnThePreGameScreenItPausesAndTakesEveryPressOnIt) {
    SceneNode& open = ui->storeOpenButton->Node();
    EXPECT_TRUE(open.ActiveInHierarchy()) << "the pre-game screen offers the shop";
    Tap(open);
    EXPECT_EQ(probe.starts, 0) << "the shop's button starts nothing";
    ASSERT_TRUE(ui->StoreOpen());
    EXPECT_TRUE(ui->storeBackground->ActiveInHierarchy());
    EXPECT_FALSE(ui->preGameParent->ActiveInHierarchy()) << "the shop takes the pre-game screen's place";
    EXPECT_TRUE(TimeStands());
    EXPECT_FALSE(engine->FindFirst<PauseButton>()->BandShown()) << "no Paused band across the shop";

    // On the panel away from its buttons, on the dimmed field where the joystick is, and P.
    const volley::Rect box = ui->storeParent->Child(0).GetComponent<volley::RectTransform>()->ScreenRect();
    TapAt(Vec2{box.x + 20.0f, box.y + 20.0f});
    TapAt(Vec2{80, 60});
    engine->GetInput().QueueKeyDown(volley::Key::K_P);
    Frames(1); // the key's frame, as behind the settings panel
    EXPECT_TRUE(TimeStands());
    EXPECT_EQ(probe.starts, 0);
    EXPECT_TRUE(ui->StoreOpen());

    Tap(ui->storeCloseButton->Node());
    EXPECT_FALSE(ui->StoreOpen());
    EXPECT_FALSE(ui->storeBackground->ActiveSelf());
    EXPECT_TRUE(ui->preGameParent->ActiveInHierarchy());
    EXPECT_TRUE(open.ActiveInHierarchy());
    EXPECT_FALSE(TimeStands());
    EXPECT_EQ(probe.starts, 0);

    TapAt(Vec2{270, 480});
    EXPECT_EQ(probe.starts, 1) << "the pre-game screen itself still starts the level";
    EXPECT_FALSE(open.ActiveInHierarchy()) << "the shop is not offered once the level runs";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(ShopPanelTest, OpenedOnTheWinScreenItBuysRefusesAndStopsAtTheTopRank) {
    TapAt(Vec2{270, 480});
    DuringNextFrame([] { EventManager::WinEvent(); });
    Frames(90); // the coin total has counted up
    SceneNode& shopButton = ui->winShopButton->Node();
    ASSERT_TRUE(shopButton.ActiveInHierarchy()) << "the win screen offers the shop";
    Tap(shopButton);
    ASSERT_TRUE(ui->StoreOpen());
    EXPECT_FALSE(ui->winGameParent->ActiveInHierarchy()) << "the shop takes the win screen's place";
    EXPECT_TRUE(TimeStands());

    ShopRow& arrows = Row("Arrows");
    EXPECT_EQ(arrows.effectLabel->Text(), "<b>Arrows</b>: damage 10 \u2192 12");
    EXPECT_EQ(arrows.priceLabel->Text(), "8 coins for rank 1 of 5");
    EXPECT_EQ(Row("Crowd").effectLabel->Text(), "<b>Crowd</b>: +0 \u2192 +2 archers");
    EXPECT_EQ(Row("Wall").effectLabel->Text(), "<b>Wall</b>: strength 100% \u2192 125%");
    EXPECT_EQ(Row("Volleys").effectLabel->Text(), "<b>Volleys</b>: pause 0.80 s \u2192 0.70 s");

    Coins().SetAmount(7);
    Tap(arrows.buyButton->Node());
    EXPECT_EQ(arrows.noteLabel->Text(), ShopPanel::NOT_ENOUGH_COINS);
    EXPECT_EQ(Coins().Amount(), 7);
    EXPECT_EQ(Shop().upgrades->Rank(arrows.Index()), 0);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Info, "not enough coins for Arrows rank 1: 8, have 7"));

    Coins().SetAmount(1000);
    Tap(arrows.buyButton->Node());
    EXPECT_EQ(arrows.noteLabel->Text(), "") << "a purchase clears the refusal";
    EXPECT_EQ(arrows.effectLabel->Text(), "<b>Arrows</b>: damage 12 \u2192 14");
    EXPECT_EQ(ui->storeParent->Child(0).FindChild("Coins")->GetComponent<volley::TextLabel>()->Text(), "Coins: 992");
    for (int rank = 2; rank <= 5; ++rank) Tap(arrows.buyButton->Node());
    EXPECT_EQ(arrows.effectLabel->Text(), "<b>Arrows</b>: damage 20");
    EXPECT_EQ(arrows.buyLabel->Text(), ShopPanel::TOP_RANK);
    EXPECT_FALSE(arrows.buyButton->Interactable());
    const int atTop = Coins().Amount();
    Tap(arrows.buyButton->Node());
    EXPECT_EQ(Coins().Amount(), atTop);
    EXPECT_EQ(Coins().Amount(), 1000 - 8 - 15 - 25 - 40 - 60);

    Tap(ui->storeCloseButton->Node());
    EXPECT_FALSE(ui->StoreOpen());
    EXPECT_TRUE(ui->winGameParent->ActiveInHierarchy());
    EXPECT_FALSE(TimeStands());
    const SceneNode& total = *ui->winGameParent->FindChild("Report")->FindChild("CoinTotal");
    EXPECT_EQ(total.GetComponent<volley::TextLabel>()->Text(), "Coins: " + std::to_string(atTop)) << "the win screen shows what is left";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

} // namespace
