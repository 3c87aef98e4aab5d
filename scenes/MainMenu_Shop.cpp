// The shop with its three tabs, and the go-shop popup.

#include "menu/MenuTables.h"
#include "menu/ShopDiaTapCost.h"
#include "menu/UpgradeLvIcon.h"
#include "scenes/MainMenuLayout.h"
#include "scenes/Scene_MainMenu.h"
#include "state/hDataManager.h"
#include "text/LackGoldText.h"
#include "text/UpgradeText.h"

#include <string>
#include <string_view>

namespace scenes {

using namespace menu_layout;

namespace {

constexpr float kRowY[] = {250.0f, 0.0f, -250.0f}; // rows of the tab panels

// Odd packs go left and even ones right, while the integer division steps down a row after each
// pair. Pack 4 gives x = 150 and (4 - 1) / 2 = 1, so y = 0 + 20 = 20. A pack above 6 would read
// past the end of kRowY.
glm::vec2 PackPosition(int pack) { // packs 1..6 in two columns and three rows
    return {pack % 2 == 1 ? -150.0f : 150.0f, kRowY[(pack - 1) / 2] + 20.0f};
}

// The cost labels are created empty and handed to the ShopDiaTapCost on the tab; no price text is
// written here.
void BuildDiamondTab(MainMenuParts& parts, dk::GameObject* tab) {
    auto* costs = tab->AddComponent<ShopDiaTapCost>();
    // Holds the addresses of the component's fields, so the loop can fill them by number. The
    // order must follow the pack numbers: pack n's label is stored through slots[n - 1], and
    // swapping two entries would cross their prices.
    dk::GameObject** slots[] = {&costs->Buy1Cost, &costs->Buy2Cost, &costs->Buy3Cost,
                                &costs->Buy4Cost, &costs->Buy5Cost, &costs->Buy6Cost};
    for (int pack = 1; pack <= 6; ++pack) {
        const std::string n = std::to_string(pack);
        dk::Button* button = MenuButton(tab, "BuyDia_" + n, "UI/3_shop/shop_dia_" + n, PackPosition(pack),
                                        parts.menu, "BuyDia_" + n);
        *slots[pack - 1] = &Label(&button->gameObject(), "Buy" + n + "Cost", "", 30,
                                  At({0.0f, -100.0f}, {220.0f, 44.0f}), kGold)
                                ->gameObject();
    }
}

// Unlike the diamond tab, this one writes its amounts once, while building, and keeps no pointers
// to the labels. The coins given and the diamonds asked come from the same table row, so the two
// labels of a pack stay in step.
void BuildCoinTab(MainMenuParts& parts, dk::GameObject* tab) {
    for (int pack = 1; pack <= 6; ++pack) {
        const std::string n = std::to_string(pack);
        // The table counts from 0 and the packs from 1, so pack 1 reads entry 0; the table needs
        // at least six entries.
        const menu_table::CoinPack& coins = menu_table::kCoinPacks[static_cast<size_t>(pack - 1)];
        dk::Button* button = MenuButton(tab, "BuyCoin_" + n, "UI/3_shop/shop_coin_" + n, PackPosition(pack),
                                        parts.menu, "BuyCoin_" + n);
        Label(&button->gameObject(), "BuyCoin_" + n + "_Coins", hDataManager::MakeCommaNum(coins.coins), 28,
              At({0.0f, 60.0f}, {220.0f, 40.0f}), kGold);
        // The diamond picture and the price are children of the buy button, so they move and hide
        // with it.
        dk::GameObject* price = &button->gameObject();
        dk::CreateImage(price, "BuyCoin_" + n + "_Diamond", "UI/etc/diamond",
                        At({-60.0f, -100.0f}, {44.0f, 44.0f}));
        Label(price, "BuyCoin_" + n + "_Price", hDataManager::MakeCommaNum(coins.diamonds), 28,
              At({20.0f, -100.0f}, {140.0f, 44.0f}));
    }
}

// One upgrade row: the level icon, the caption (English in the scene, for a language outside the table)
// and the buy button with its price picture.
template <class Icon>
dk::GameObject* BuildUpgradeRow(MainMenuParts& parts, dk::GameObject* tab, const std::string& name, float y,
                                std::string_view english, const std::string& buy,
                                dk::Image* StageSelectManager::*priceImage) {
    // The picture path stays empty. Icon is a template parameter because each row attaches a
    // component type of its own here; everything else that differs between rows comes in as an
    // ordinary argument.
    dk::Image* icon = dk::CreateImage(tab, name + "LvIcon", "", At({-200.0f, y}, {160.0f, 160.0f}));
    icon->gameObject().AddComponent<Icon>();
    dk::Text* caption =
        Label(tab, name + "UpText", std::string(english), 28, At({80.0f, y + 45.0f}, {360.0f, 60.0f}));
    caption->fontStyle = dk::Text::FontStyle::Normal;
    // The buy button is its price picture.
    dk::Button* button = MenuButton(tab, buy, "UI/3_shop/price1000", {80.0f, y - 40.0f}, parts.menu, buy);
    // The pointer to member tells which field of the controller receives this button's image, so
    // one function can serve all three prices. The row thus has two results: the image stored here
    // and the caption object returned to the caller.
    parts.menu->*priceImage = button->gameObject().GetComponent<dk::Image>();
    return &caption->gameObject();
}

// Each call stores its price image in the controller and returns its caption for UpgradeText. With
// y = 250 the icon sits at 250, the caption at 295 and the button at 210.
void BuildUpgradeTab(MainMenuParts& parts, dk::GameObject* tab) {
    auto* captions = tab->AddComponent<UpgradeText>();
    captions->_ballUpText = BuildUpgradeRow<BallsLvIcon>(parts, tab, "Balls", kRowY[0], lang::kBallUpText[0],
                                                         "BuyUpBalls", &StageSelectManager::BallsPrice);
    captions->_sizeUpText = BuildUpgradeRow<SizeUpLvIcon>(
        parts, tab, "Sizeup", kRowY[1], lang::kSizeUpText[0], "BuyUpSize", &StageSelectManager::SizeupPrice);
    captions->_bonusText = BuildUpgradeRow<BonusLvIcon>(parts, tab, "Bonus", kRowY[2], lang::kBonusText[0],
                                                        "BuyUpBonus", &StageSelectManager::BonusPrice);
}

// Fills the controller's price sprites from a table of fields and paths. The upgrade buttons are
// all created with the price1000 picture, and these sprites are the stock from which another can
// be shown. A new price needs both a field in StageSelectManager and a row here.
void LoadPriceSprites(dk::Resources& resources, StageSelectManager& menu) {
    const std::pair<StageSelectManager::Sprite StageSelectManager::*, const char*> sprites[] = {
        {&StageSelectManager::price500, "UI/3_shop/price500"},
        {&StageSelectManager::price1000, "UI/3_shop/price1000"},
        {&StageSelectManager::price2000, "UI/3_shop/price2000"},
        {&StageSelectManager::price3000, "UI/3_shop/price3000"},
        {&StageSelectManager::price5000, "UI/3_shop/price5000"},
        {&StageSelectManager::price8000, "UI/3_shop/price8000"},
        {&StageSelectManager::price10000, "UI/3_shop/price10000"},
        {&StageSelectManager::priceMax, "UI/3_shop/priceMax"},
    };
    for (const auto& [field, path] : sprites)
        menu.*field = resources.LoadSprite(path);
}

void BuildShop(MainMenuParts& parts) {
    StageSelectManager* menu = parts.menu;
    dk::Resources& resources = parts.engine.resources();
    const Popup shop = MakePopup(parts.popups, "ShopBlackPanel", "UI/3_shop/shop_bg", {0.0f, -20.0f});
    menu->_shopBlackPanel = shop.panel;
    MenuButton(shop.card, "ShopCloseBt", "UI/etc/bt_close", {300.0f, 500.0f}, menu, "ShopClose");

    // One row describes a tab completely, with pointers to members naming the controller fields to
    // fill. This lets a single loop build and wire all three tabs.
    struct Tab {
        const char* name;
        const char* button;
        const char* operation;
        const char* picture; // "UI/3_shop/tab_<picture>_off" and "_on"
        float x;
        dk::GameObject* StageSelectManager::*panel;
        dk::Image* StageSelectManager::*buttonImage;
        StageSelectManager::Sprite StageSelectManager::*off;
        StageSelectManager::Sprite StageSelectManager::*on;
    };
    const Tab tabs[] = {
        {"ShopDiaTap", "DiaTapbt", "ShopDiaTap", "dia", -220.0f, &StageSelectManager::_shopDiaTap,
         &StageSelectManager::DiaTapbt, &StageSelectManager::DiaTapImg1, &StageSelectManager::DiaTapImg2},
        {"ShopCoinTap", "CoinTapbt", "ShopCoinTap", "coin", 0.0f, &StageSelectManager::_shopCoinTap,
         &StageSelectManager::CoinTapbt, &StageSelectManager::CoinTapImg1, &StageSelectManager::CoinTapImg2},
        {"ShopUpgradeTap", "UpTapbt", "ShopUpgradeTap", "upgrade", 220.0f,
         &StageSelectManager::_shopUpgradeTap, &StageSelectManager::UpTapbt, &StageSelectManager::UpTapImg1,
         &StageSelectManager::UpTapImg2},
    };
    for (const Tab& tab : tabs) {
        const std::string pictures = std::string("UI/3_shop/tab_") + tab.picture;
        // Both pictures are loaded up front and kept in the controller, while the button itself
        // starts with the "_off" one. For "dia" the paths are "UI/3_shop/tab_dia_off" and
        // "UI/3_shop/tab_dia_on".
        menu->*tab.off = resources.LoadSprite(pictures + "_off");
        menu->*tab.on = resources.LoadSprite(pictures + "_on");
        dk::Button* button =
            MenuButton(shop.card, tab.button, pictures + "_off", {tab.x, 430.0f}, menu, tab.operation);
        menu->*tab.buttonImage = button->gameObject().GetComponent<dk::Image>();
        dk::GameObject* panel = Layer(shop.card, tab.name);
        // All three panels start inactive, so opening the shop has to activate one of them as well
        // as the shop panel. They are still filled below while inactive.
        panel->SetActive(false);
        menu->*tab.panel = panel;
    }
    // The loop above must have run first: it sets the three panel pointers, which would otherwise
    // not yet point to the new panels.
    BuildDiamondTab(parts, menu->_shopDiaTap);
    BuildCoinTab(parts, menu->_shopCoinTap);
    BuildUpgradeTab(parts, menu->_shopUpgradeTap);
    LoadPriceSprites(resources, *menu);
}

// "Not enough coins": yes opens the shop on the coin tab, no closes the popup.
void BuildGoShopPopup(MainMenuParts& parts) {
    const Popup popup = MakePopup(parts.popups, "GoShopPanel", "UI/etc/popup_bg");
    parts.menu->_GoShopPanel = popup.panel;
    dk::Text* text = Label(popup.card, "GoShopText", std::string(lang::kLackGoldText[0]), 30,
                           At({0.0f, 40.0f}, {520.0f, 200.0f}));
    text->fontStyle = dk::Text::FontStyle::Normal;
    text->gameObject().AddComponent<LackGoldText>();
    // The "1" is the argument passed along with ShopOpen; the coin counter on the main screen
    // passes the same value.
    MenuButton(popup.card, "GoShopYesBt", "UI/etc/bt_yes", {-130.0f, -140.0f}, parts.menu, "ShopOpen", "1");
    MenuButton(popup.card, "GoShopNoBt", "UI/etc/bt_no", {130.0f, -140.0f}, parts.menu, "GoShopNoBt");
}

} // namespace

// Needs parts.menu and parts.popups to be set already. The shop is added to the popup layer after
// the go-shop popup, so it draws over it.
void BuildMainMenuShop(MainMenuParts& parts) {
    BuildGoShopPopup(parts);
    BuildShop(parts);
}

} // namespace scenes
