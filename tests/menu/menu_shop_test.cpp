// The shop: tabs, coin packs, upgrades, store purchases credited by product code and by the host's
// pack index, the store prices, and the counters.

#include "menu/InappListener.h"
#include "menu/MenuTables.h"
#include "tests/menu/MenuFixture.h"

#include <gmock/gmock.h>
#include <limits>

namespace {

using menutest::Menu;
using menutest::MenuOptions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds options for a Menu that starts with the given diamonds and a round 1,000 coins, so a coin
// pack must leave 1,000 plus its own coins. The recorded maximum is set far above the balance, so
// the coins in hand are no new maximum when the menu starts.
MenuOptions WithDiamonds(int32_t diamonds) {
    MenuOptions options;
    // The capture must be by value: the function object is stored in the options and runs only
    // after this function and its parameter are gone.
    options.setUp = [=](hDataManager& d) {
        d.iDiamond = diamonds;
        d.iCoin = 1000;
        d.iMaxCoin = 1'000'000'000;
    };
    return options;
}

bool TabShown(Menu& menu, const std::string& tab) {
    return menu.Shown(tab);
}

TEST(MenuShop, CoinPacksCostTheirDiamondsExactly) {
    for (int pack = 1; pack <= 6; ++pack) {
        // The buttons are numbered from 1 and the table from 0, so BuyCoin_1 belongs to
        // kCoinPacks[0].
        const menu_table::CoinPack& coins = menu_table::kCoinPacks[static_cast<size_t>(pack - 1)];
        const std::string button = "BuyCoin_" + std::to_string(pack);
        SCOPED_TRACE(button);
        {
            // Exactly the price is enough and must leave zero. Each half of the test has its own
            // Menu, so the first purchase cannot affect the second.
            Menu menu(WithDiamonds(coins.diamonds));
            ASSERT_TRUE(menu.Click("CoinBox")); // the coin counter opens the coin tab
            ASSERT_TRUE(TabShown(menu, "ShopCoinTap"));
            ASSERT_TRUE(menu.Click(button));
            EXPECT_EQ(menu.Data().iDiamond, 0);
            EXPECT_EQ(menu.Data().iCoin, 1000 + coins.coins);
            // The purchase itself has to write the new balance; the test triggers no other save.
            EXPECT_THAT(menu.SaveFile(),
                        HasSubstr("<Coin>" + std::to_string(1000 + coins.coins) + "</Coin>"));
            EXPECT_TRUE(TabShown(menu, "ShopCoinTap"));
        }
        {
            // One diamond short is the other side of the boundary: nothing is taken, no coins
            // arrive, and the shop switches tabs instead of closing.
            Menu menu(WithDiamonds(coins.diamonds - 1));
            ASSERT_TRUE(menu.Click("CoinBox"));
            ASSERT_TRUE(menu.Click(button));
            EXPECT_EQ(menu.Data().iDiamond, coins.diamonds - 1);
            EXPECT_EQ(menu.Data().iCoin, 1000);
            EXPECT_TRUE(TabShown(menu, "ShopDiaTap")) << "too few diamonds: the diamond tab";
            EXPECT_FALSE(TabShown(menu, "ShopCoinTap"));
        }
    }
}

// One upgrade with everything its loop needs. prices[i] is paid to go from level i to i + 1, while
// pricePictures[i] is what the button shows afterwards, so it runs one step ahead: the first ball
// upgrade costs 1,000 and then shows price2000. Both vectors need the same length, because one
// index walks them together.
struct UpgradeCase {
    const char* button;
    const char* priceImage; // the buy button, which shows the price
    const char* icon;
    // A pointer to member lets the same loop read a different level field of hDataManager for each
    // upgrade.
    int32_t hDataManager::*level;
    std::vector<int32_t> prices;
    std::vector<std::string> pricePictures; // shown after each purchase
    const char* maxIcon;
};

TEST(MenuShop, UpgradesRiseOneLevelAtATimeToTheirMaximum) {
    const UpgradeCase cases[] = {
        {"BuyUpBalls",
         "BuyUpBalls",
         "BallsLvIcon",
         &hDataManager::iBallNumUP,
         {1000, 2000, 8000},
         {"UI/3_shop/price2000", "UI/3_shop/price8000", "UI/3_shop/priceMax"},
         "UI/3_shop/shop_up_ball_max"},
        {"BuyUpSize",
         "BuyUpSize",
         "SizeupLvIcon",
         &hDataManager::iRimSizeUP,
         {1000, 3000, 10000},
         {"UI/3_shop/price3000", "UI/3_shop/price10000", "UI/3_shop/priceMax"},
         "UI/3_shop/shop_up_size_max"},
        {"BuyUpBonus",
         "BuyUpBonus",
         "BonusLvIcon",
         &hDataManager::iBonusCoinUP,
         {500, 1000, 3000, 5000, 10000},
         {"UI/3_shop/price1000", "UI/3_shop/price3000", "UI/3_shop/price5000", "UI/3_shop/price10000",
          "UI/3_shop/priceMax"},
         "UI/3_shop/shop_up_coin_max"},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.button);
        int32_t total = 0;
        for (int32_t price : c.prices)
            total += price;
        // Enough for every level plus 5. The balls cost 1,000 + 2,000 + 8,000 = 11,000, so that
        // case starts with 11,005 and must end with 5.
        Menu menu(WithDiamonds(total + 5));
        ASSERT_TRUE(menu.Click("ShopBt")); // the upgrade tab
        ASSERT_TRUE(TabShown(menu, "ShopUpgradeTap"));
        int32_t left = total + 5;
        for (size_t i = 0; i < c.prices.size(); ++i) {
            // Cleared before each purchase, so the play counts below belong to this one tap.
            menu.Audio().ClearRecords();
            ASSERT_TRUE(menu.Click(c.button));
            left -= c.prices[i];
            EXPECT_EQ(menu.Data().iDiamond, left) << "level " << i + 1;
            EXPECT_EQ(menu.Data().*c.level, static_cast<int32_t>(i + 1));
            EXPECT_EQ(menu.PictureOf(c.priceImage), c.pricePictures[i]);
            EXPECT_EQ(menu.Audio().PlayCount("Audio/unlock"), 1);
            EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 0) << "an upgrade plays only its outcome";
        }
        EXPECT_EQ(menu.PictureOf(c.icon), c.maxIcon);
        // Taken after the last purchase and compared after the extra tap, which must leave the
        // saved contents as they were.
        const std::string saved = menu.SaveFile();
        menu.Audio().ClearRecords();
        ASSERT_TRUE(menu.Click(c.button)); // at the maximum
        // The 5 diamonds left would not pay for anything. If the maximum were treated as one more
        // purchase, the shop would jump to the diamond tab, which the last check of this loop
        // rules out.
        EXPECT_EQ(menu.Data().iDiamond, 5);
        EXPECT_EQ(menu.Data().*c.level, static_cast<int32_t>(c.prices.size()));
        EXPECT_TRUE(menu.Audio().Plays().empty()) << "a tap at the maximum is silent";
        EXPECT_EQ(menu.SaveFile(), saved);
        EXPECT_TRUE(TabShown(menu, "ShopUpgradeTap"));
    }
}

TEST(MenuShop, AnUpgradeWithoutEnoughDiamondsGoesToTheDiamondTab) {
    // One diamond below the 1,000 of the first ball upgrade.
    Menu menu(WithDiamonds(999));
    ASSERT_TRUE(menu.Click("ShopBt"));
    // Opening the shop makes sounds of its own, which must not enter the counts below.
    menu.Audio().ClearRecords();
    ASSERT_TRUE(menu.Click("BuyUpBalls"));
    EXPECT_EQ(menu.Data().iBallNumUP, 0);
    EXPECT_EQ(menu.Data().iDiamond, 999);
    EXPECT_TRUE(TabShown(menu, "ShopDiaTap"));
    EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 2) << "the button, then the tab switch";
    EXPECT_EQ(menu.Audio().PlayCount("Audio/unlock"), 0);
}

TEST(MenuShop, PricesAndIconsFollowTheLevelsAtTheMenuStart) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        // A level is an index to the next price: 2 leads to the third ball price, 8,000, and 3 is
        // past the last size price, so the button shows priceMax.
        d.iBallNumUP = 2;
        d.iRimSizeUP = 3;
        d.iBonusCoinUP = -1; // outside the table: left as the scene has it
    };
    Menu menu(options);
    ASSERT_TRUE(menu.Click("ShopBt"));
    EXPECT_EQ(menu.PictureOf("BuyUpBalls"), "UI/3_shop/price8000");
    EXPECT_EQ(menu.PictureOf("BuyUpSize"), "UI/3_shop/priceMax");
    // With level -1 nothing is looked up. price1000 and the empty icon name below are simply what
    // the scene starts with, not a price chosen for a level.
    EXPECT_EQ(menu.PictureOf("BuyUpBonus"), "UI/3_shop/price1000");
    EXPECT_EQ(menu.PictureOf("BallsLvIcon"), "UI/3_shop/shop_up_ball_lv2");
    EXPECT_EQ(menu.PictureOf("SizeupLvIcon"), "UI/3_shop/shop_up_size_max");
    EXPECT_EQ(menu.PictureOf("BonusLvIcon"), "");
    menu.Frames(1);
    EXPECT_EQ(menu.TextOf("BallsUpText"), "Increases number of balls");
    EXPECT_EQ(menu.TextOf("SizeupUpText"), "Increases rim size");
    EXPECT_EQ(menu.TextOf("BonusUpText"), "Increases rewards");
}

TEST(MenuShop, OpeningTheShopClosesWhatIsOpenAndTabsStandAsSet) {
    Menu menu;
    ASSERT_TRUE(menu.Click("SideLeftBt"));
    // Gives the side menu time to slide in before the stage popup is opened on top of it.
    menu.Frames(30);
    ASSERT_TRUE(menu.Click("Stage_1")); // opening a side menu would have closed it
    ASSERT_TRUE(menu.Shown("GoogleSlidePanel"));
    menu.Audio().ClearRecords();
    // Called directly because both the side menu and the stage popup have to be open at that
    // moment. Index 0 is the diamond tab.
    menu.Controller().ShopOpen(0);
    EXPECT_FALSE(menu.Shown("ChallengePopupPanel"));
    EXPECT_EQ(menu.Audio().PlayCount("Audio/1"), 4) << "the shop, the side menu, the stage popup, the tab";
    // The popup is gone at once, but the side menu closes by sliding, so its panel is checked only
    // after these frames.
    menu.Frames(30);
    EXPECT_FALSE(menu.Shown("GoogleSlidePanel")) << "the side menu slid out";
    EXPECT_TRUE(menu.Shown("ShopBlackPanel"));
    EXPECT_TRUE(TabShown(menu, "ShopDiaTap"));

    // Selecting a tab twice sets the heights, it does not move them.
    for (int twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(menu.Click("CoinTapbt"));
    // The selected tab stands 4 units above the others. If selecting added to the current height,
    // the second click would leave it at 438.
    EXPECT_EQ(menu.Object("CoinTapbt")->transform().localPosition.y, 434.0f);
    EXPECT_EQ(menu.Object("DiaTapbt")->transform().localPosition.y, 430.0f);
    EXPECT_EQ(menu.Object("UpTapbt")->transform().localPosition.y, 430.0f);
    EXPECT_EQ(menu.PictureOf("CoinTapbt"), "UI/3_shop/tab_coin_on");
    EXPECT_EQ(menu.PictureOf("DiaTapbt"), "UI/3_shop/tab_dia_off");

    // Tab 3 is no tab: the shop opens with the tabs as they were.
    ASSERT_TRUE(menu.Click("ShopCloseBt"));
    EXPECT_FALSE(menu.Shown("ShopBlackPanel"));
    menu.Controller().ShopOpen(3);
    EXPECT_TRUE(menu.Shown("ShopBlackPanel"));
    EXPECT_TRUE(TabShown(menu, "ShopCoinTap"));
    EXPECT_FALSE(TabShown(menu, "ShopDiaTap"));
}

TEST(MenuShop, TheGoShopPopupLeadsToTheCoinTabOrCloses) {
    Menu menu;
    ASSERT_TRUE(menu.Click("Stage_2"));
    ASSERT_TRUE(menu.Click("UnlockBt")); // 1,000 coins are not 5,000
    ASSERT_TRUE(menu.Shown("GoShopPanel"));
    ASSERT_TRUE(menu.Click("GoShopYesBt"));
    EXPECT_FALSE(menu.Shown("GoShopPanel"));
    EXPECT_TRUE(TabShown(menu, "ShopCoinTap"));
    ASSERT_TRUE(menu.Click("ShopCloseBt"));
    // The same refusal again, this time answered with No, which must leave the shop closed as
    // well.
    ASSERT_TRUE(menu.Click("Stage_2"));
    ASSERT_TRUE(menu.Click("UnlockBt"));
    ASSERT_TRUE(menu.Click("GoShopNoBt"));
    EXPECT_FALSE(menu.Shown("GoShopPanel"));
    EXPECT_FALSE(menu.Shown("ShopBlackPanel"));
}

// Each test gets a new Menu with the in-app manager initialised from the game's own product list.
// The constructor runs one frame before it sets the balance, so tests start from a known 10
// diamonds.
class MenuPurchase : public ::testing::Test {
protected:
    MenuPurchase() {
        // Only the first and the last pack have a price, so the price test can also see a pack
        // without one.
        menu.store->prices = {{"dunkavor_gold_2000", "$0.99"}, {"dunkavor_gold_100000", "$49.99"}};
        dk::InappManager::Instance().Initialize(menu.Data().sInappCodeList, std::make_shared<InappListener>(),
                                                dk::InappManager::kStoreGooglePlay);
        menu.Frames(1);
        // Not zero, so adding to the balance (510) can be told from overwriting it (500).
        menu.Data().iDiamond = 10;
    }
    Menu menu;
};

TEST_F(MenuPurchase, APackIsCreditedByItsProductCode) {
    ASSERT_TRUE(menu.Click("DiaBox"));
    ASSERT_TRUE(menu.Click("BuyDia_1"));
    // The click only passes the product code to the store; the credit depends on the report that
    // comes back.
    EXPECT_THAT(menu.store->purchases, ElementsAre("dunkavor_gold_2000"));
    EXPECT_EQ(menu.Data().iDiamond, 10) << "nothing until the store reports";
    menu.store->CompletePurchase("dunkavor_gold_2000");
    EXPECT_EQ(menu.Data().iDiamond, 10) << "reports reach the game at the next frame";
    menu.Frames(1);
    EXPECT_EQ(menu.Data().iDiamond, 510) << "500 diamonds, not 2,000";
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<Diamond>510</Diamond>"));

    ASSERT_TRUE(menu.Click("ShopCloseBt")); // crediting does not need the shop
    ASSERT_TRUE(menu.Click("DiaBox"));
    for (int pack = 2; pack <= 6; ++pack)
        ASSERT_TRUE(menu.Click("BuyDia_" + std::to_string(pack)));
    EXPECT_THAT(menu.store->purchases,
                ElementsAre("dunkavor_gold_2000", "dunkavor_gold_5000", "dunkavor_gold_10000",
                            "dunkavor_gold_20000", "dunkavor_gold_50000", "dunkavor_gold_100000"));
    // The list still holds the first purchase, so dunkavor_gold_2000 is completed a second time
    // and credited again. That is the extra 500 in the sum below, which comes to 62,260.
    for (const std::string& code : menu.store->purchases)
        menu.store->CompletePurchase(code);
    menu.Frames(1);
    EXPECT_EQ(menu.Data().iDiamond, 510 + 500 + 1250 + 2750 + 6000 + 16250 + 35000);
}

TEST_F(MenuPurchase, FailuresAndUnknownProductsCreditNothing) {
    // A failure, a code not in the list and an empty code are all reported before a single frame,
    // so that frame has to handle the three without crediting.
    menu.store->FailPurchase("dunkavor_gold_2000", dk::PurchaseError::UserCancelled);
    menu.store->CompletePurchase("dunkavor_gold_7");
    menu.store->CompletePurchase("");
    menu.Frames(1);
    EXPECT_EQ(menu.Data().iDiamond, 10);
}

TEST_F(MenuPurchase, TheHostsPackIndexCreditsByTheSameTable) {
    struct Case {
        const char* text;
        int32_t diamonds;
    };
    // The index counts from 0, so "0" adds 500 to the 10 and "5" adds 35,000. One past the end, a
    // negative number, a word and an empty text must all leave the balance at 10.
    const Case cases[] = {{"0", 510}, {"3", 6010}, {"5", 35010}, {"6", 10},
                          {"-1", 10}, {"two", 10}, {"", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, so the expected values do not build on one another.
        menu.Data().iDiamond = 10;
        menu.Console(std::string("host hNetworkMessage RecvInappPurchase ") + c.text + "\n");
        EXPECT_EQ(menu.Data().iDiamond, c.diamonds);
    }
}

TEST_F(MenuPurchase, TheDiamondTabShowsTheStoresPrices) {
    ASSERT_TRUE(menu.Click("DiaBox"));
    menu.Frames(1);
    EXPECT_EQ(menu.TextOf("Buy1Cost"), "$0.99");
    EXPECT_EQ(menu.TextOf("Buy6Cost"), "$49.99");
    EXPECT_EQ(menu.TextOf("Buy3Cost"), "") << "exactly as the store gives them";
}

TEST(MenuShop, CountersShowCommasAndRepairANegativeCoinBalance) {
    MenuOptions options;
    options.setUp = [](hDataManager& d) {
        d.iCoin = 1'234'567;
        d.iMaxCoin = d.iCoin;
        d.iDiamond = 35010;
    };
    Menu menu(options);
    EXPECT_EQ(menu.TextOf("CoinText"), "1,234,567");
    EXPECT_EQ(menu.TextOf("DiaText"), "35,010");
    menu.Data().iCoin = -4321;
    menu.Data().iDiamond = -5;
    menu.Frames(1);
    // The sign is dropped rather than the balance set to zero, and the repaired value is written
    // to the save.
    EXPECT_EQ(menu.Data().iCoin, 4321);
    EXPECT_EQ(menu.TextOf("CoinText"), "4,321");
    EXPECT_THAT(menu.SaveFile(), HasSubstr("<Coin>4321</Coin>"));
    EXPECT_EQ(menu.TextOf("DiaText"), "-5") << "diamonds are shown as they are";
    EXPECT_EQ(menu.Data().iDiamond, -5);
    // The lowest 64-bit value has no positive counterpart, so flipping its sign would overflow. It
    // has to become the highest value instead.
    menu.Data().iCoin = std::numeric_limits<int64_t>::min();
    menu.Frames(1);
    EXPECT_EQ(menu.Data().iCoin, std::numeric_limits<int64_t>::max()) << "no overflow at the very bottom";
}

} // namespace
