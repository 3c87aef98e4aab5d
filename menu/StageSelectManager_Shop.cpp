// The shop: diamond packs through the store, coin packs and upgrades for diamonds, the tabs and the
// go-shop popup.

#include "menu/MenuTables.h"
#include "menu/MenuUi.h"
#include "menu/RewardGiftpanel.h"
#include "menu/StageSelectManager.h"
#include "menu/UpgradeLvIcon.h"
#include "platform/engine/Engine.h"
#include "platform/store/InappManager.h"
#include "platform/ui/Image.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"

using menu_ui::IsShown;
using menu_ui::SetShown;

namespace {

constexpr float kRaisedTabHeight = 434.0f; // local height of the chosen tab button
constexpr float kTabHeight = 430.0f;

// The three upgrades as the shop handles them, in the order ball count, rim size, bonus.
struct ShopUpgrade {
    // Held by reference because BuyUpgrade compares table addresses to find the icons that belong
    // to an upgrade; a copy would match none.
    const menu_table::Upgrade& table;
    // A pointer to member, since this table is shared and static while the image belongs to one
    // menu object.
    dk::Image* StageSelectManager::*priceImage;
};
// The position is the kind number passed by BuyUpBalls (0), BuyUpSize (1) and BuyUpBonus (2), so
// reordering the rows means changing those calls.
const ShopUpgrade kShopUpgrades[] = {
    {menu_table::kBallUpgrade, &StageSelectManager::BallsPrice},
    {menu_table::kSizeUpgrade, &StageSelectManager::SizeupPrice},
    {menu_table::kBonusUpgrade, &StageSelectManager::BonusPrice},
};

// A missing sprite leaves the image as it was. The size is taken after the sprite is set, so that
// it fits the new picture.
void ShowSprite(dk::Image* image, const std::shared_ptr<const dk::Sprite>& sprite) {
    if (!image || !sprite)
        return;
    image->sprite = sprite;
    image->SetNativeSize();
}

} // namespace

void StageSelectManager::ShopOpen(int tapKind) {
    Play(buttonSound);
    if (auto* reward = engine().FindObjectOfType<RewardGiftpanel>())
        reward->gameObject().SetActive(false);
    // Has to run before the shop panel is shown: an already open shop is in this set and gets
    // closed here, then reopened below.
    CloseOpenPanels(CloseSet::Shop);
    ShopPriceInit();
    SetShown(_shopBlackPanel, true);
    // Hidden here because the go-shop popup is the one row left out of the shop set.
    SetShown(_GoShopPanel, false);
    switch (tapKind) {
    case 0:
        ShopDiaTap();
        break;
    case 1:
        ShopCoinTap();
        break;
    case 2:
        ShopUpgradeTap();
        break;
    default:
        break; // the tabs stay as they were
    }
}

void StageSelectManager::ShopClose() {
    Play(buttonSound);
    SetShown(_shopBlackPanel, false);
}

void StageSelectManager::ShopDiaTap() {
    SelectShopTab(_shopDiaTap);
}
void StageSelectManager::ShopCoinTap() {
    SelectShopTab(_shopCoinTap);
}
void StageSelectManager::ShopUpgradeTap() {
    SelectShopTab(_shopUpgradeTap);
}

// The chosen panel is matched by pointer, so it must be one of the three tab panels; with another
// object all three would be hidden and all buttons lowered.
void StageSelectManager::SelectShopTab(dk::GameObject* chosen) {
    Play(buttonSound);
    struct Tab {
        dk::GameObject* panel;
        dk::Image* button;
        const Sprite& unselected;
        const Sprite& selected;
    };
    const Tab tabs[] = {{_shopDiaTap, DiaTapbt, DiaTapImg1, DiaTapImg2},
                        {_shopCoinTap, CoinTapbt, CoinTapImg1, CoinTapImg2},
                        {_shopUpgradeTap, UpTapbt, UpTapImg1, UpTapImg2}};
    for (const Tab& tab : tabs)
        SetShown(tab.panel, tab.panel == chosen);
    for (const Tab& tab : tabs) {
        const bool isChosen = tab.panel == chosen;
        ShowSprite(tab.button, isChosen ? tab.selected : tab.unselected);
        if (tab.button) // heights are set, not moved, so a second selection changes nothing
            tab.button->transform().localPosition.y = isChosen ? kRaisedTabHeight : kTabHeight;
    }
}

void StageSelectManager::BuyDia_1() {
    BuyDia(1);
}
void StageSelectManager::BuyDia_2() {
    BuyDia(2);
}
void StageSelectManager::BuyDia_3() {
    BuyDia(3);
}
void StageSelectManager::BuyDia_4() {
    BuyDia(4);
}
void StageSelectManager::BuyDia_5() {
    BuyDia(5);
}
void StageSelectManager::BuyDia_6() {
    BuyDia(6);
}

void StageSelectManager::BuyDia(int pack) {
    Play(buttonSound);
    const auto& codes = Data().sInappCodeList;
    // Packs count from 1 and the list from 0, so pack 1 takes entry 0. A list shorter than six
    // entries makes the remaining buttons play their click and do nothing else.
    const size_t index = static_cast<size_t>(pack - 1);
    if (index < codes.size())
        dk::InappManager::Instance().Purchase(codes[index]); // credited later by the listener
}

void StageSelectManager::BuyCoin_1() {
    BuyCoin(1);
}
void StageSelectManager::BuyCoin_2() {
    BuyCoin(2);
}
void StageSelectManager::BuyCoin_3() {
    BuyCoin(3);
}
void StageSelectManager::BuyCoin_4() {
    BuyCoin(4);
}
void StageSelectManager::BuyCoin_5() {
    BuyCoin(5);
}
void StageSelectManager::BuyCoin_6() {
    BuyCoin(6);
}

void StageSelectManager::BuyCoin(int pack) {
    Play(buttonSound);
    // The index is not checked, so the pack must lie in the table, counted from 1; the six button
    // methods pass 1 to 6.
    const menu_table::CoinPack& coins = menu_table::kCoinPacks[static_cast<size_t>(pack - 1)];
    hDataManager& data = Data();
    // Having exactly the price is enough. For a pack of 100 diamonds, 99 leads to the diamond tab
    // and 100 buys. This check also keeps the subtraction below from going under zero.
    if (data.iDiamond < coins.diamonds) {
        ShopDiaTap();
        return;
    }
    AddSaturating(data.iDiamond, -coins.diamonds);
    AddSaturating(data.iCoin, coins.coins);
    // One save after both changes, so the stored balances contain the payment and the coins
    // together.
    data.SaveData();
}

void StageSelectManager::BuyUpBalls() {
    BuyUpgrade(0);
}
void StageSelectManager::BuyUpSize() {
    BuyUpgrade(1);
}
void StageSelectManager::BuyUpBonus() {
    BuyUpgrade(2);
}

void StageSelectManager::BuyUpgrade(int kind) {
    const ShopUpgrade& upgrade = kShopUpgrades[kind];
    hDataManager& data = Data();
    // A reference into the saved data: raising it below raises the stored level itself.
    int32_t& level = data.*upgrade.table.level;
    // The range check comes first because the level is used as an index into the prices just
    // below. A level outside the table is ignored like the maximum.
    if (!menu_table::InTable(upgrade.table, level) || level == upgrade.table.maxLevel)
        return; // at the maximum: further taps are ignored, silently
    // The entry at the current level is the cost of the step to the next one: going from level 0
    // to 1 costs entry 0.
    const int32_t price = upgrade.table.prices[static_cast<size_t>(level)];
    if (data.iDiamond < price) {
        Play(buttonSound);
        ShopDiaTap();
        return;
    }
    Play(UpgradeSound);
    AddSaturating(data.iDiamond, -price);
    level += 1;
    data.SaveData();
    // Uses the level after the increase, so the image changes to the price of the following step.
    ShowSprite(this->*upgrade.priceImage, PriceSprite(menu_table::PriceShownAt(upgrade.table, level)));
    for (UpgradeLvIcon* icon : engine().FindObjectsOfType<UpgradeLvIcon>())
        if (&icon->Table() == &upgrade.table)
            icon->TransImage();
}

void StageSelectManager::ShopPriceInit() {
    const hDataManager& data = Data();
    for (const ShopUpgrade& upgrade : kShopUpgrades) {
        const int32_t level = data.*upgrade.table.level;
        // A level outside the table has no price to look up, so its image stays unchanged.
        if (menu_table::InTable(upgrade.table, level))
            ShowSprite(this->*upgrade.priceImage,
                       PriceSprite(menu_table::PriceShownAt(upgrade.table, level)));
    }
}

// Amount 0 stands for the maximum level's picture. An amount without a case gives no sprite and
// ShowSprite then keeps the old price on screen, so a new price in the tables needs its own case
// here.
StageSelectManager::Sprite StageSelectManager::PriceSprite(int32_t amount) const {
    switch (amount) {
    case 0:
        return priceMax;
    case 500:
        return price500;
    case 1000:
        return price1000;
    case 2000:
        return price2000;
    case 3000:
        return price3000;
    case 5000:
        return price5000;
    case 8000:
        return price8000;
    case 10000:
        return price10000;
    default:
        return nullptr;
    }
}

// This popup appears when coins fall short, either for unlocking a stage or for a versus stake;
// declining it spends nothing.
void StageSelectManager::GoShopNoBt() {
    Play(buttonSound);
    SetShown(_GoShopPanel, false);
}
