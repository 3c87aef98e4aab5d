// The player's name on a desktop: suggested from the login name, asked once in the versus tab with the
// game's own name field (typed, or set by the console's call), kept in the settings and reported by the
// desktop host at the next start; nothing of it where the host names the player.

#include "platform/host/DesktopHost.h"
#include "platform/host/PlayerNameSetting.h"
#include "platform/kit/FakeKit.h"
#include "platform/store/FakeStore.h"
#include "platform/ui/TextField.h"
#include "scenes/Scene_MainMenu.h"
#include "tests/support/GameHarness.h"

#include <fstream>

namespace {

using dk::KeyboardEvent;

// The main menu of a desktop start over a data folder: the name setting with the given login name,
// the desktop host reporting its name, and the versus tab one click away.
class DesktopMenu : public testsupport::GameHarness {
public:
    explicit DesktopMenu(const std::string& login, const std::string& dataDir = "", bool nameSetting = true) {
        StartEngine(1, dataDir);
        engine->clock().Set(dk::DateTime{2024, 5, 15, 12, 0, 0});
        dk::InstallStore(*engine, std::make_shared<dk::FakeStore>());
        dk::InstallServiceKit(*engine, std::make_shared<dk::FakeKit>());
        dk::DesktopHostOptions host;
        host.locale = "de_DE.UTF-8";
        if (nameSetting) {
            setting = std::make_shared<dk::PlayerNameSetting>(engine->settings(), login, 7);
            dk::InstallPlayerNameSetting(*engine, setting);
            host.playerName = setting->Name();
        }
        dk::InstallDesktopHost(*engine, host);
        Data();
        Frames(2);                 // the game state's first frame, then the host's start-up answers
        Data().iRecentYear = 2024; // the daily popup stays away
        Data().iRecentMonth = 5;
        Data().iRecentDay = 15;
        engine->LoadScene(scenes::kSceneMainMenuIndex);
        Frames(2);
    }
    void Type(const std::vector<KeyboardEvent>& keys) {
        for (const KeyboardEvent& key : keys)
            key.kind == KeyboardEvent::Kind::Text ? engine->input().TypeText(key.text)
                                                  : engine->input().PressKey(key.kind);
        Frames(1);
    }
    std::shared_ptr<dk::PlayerNameSetting> setting;
};

KeyboardEvent Typed(const char* text) {
    return {KeyboardEvent::Kind::Text, text};
}
const KeyboardEvent kBackspace{KeyboardEvent::Kind::Backspace, ""};
const KeyboardEvent kEnter{KeyboardEvent::Kind::Enter, ""};

TEST(PlayerName, AskedOnceInTheVersusTabTypedAndReportedAtTheNextStart) {
    enginetest::TempFolder data;
    {
        DesktopMenu menu("alice", data.Path());
        EXPECT_EQ(menu.Data().sMyName, "Alice") << "the host reports the suggestion until one is chosen";
        EXPECT_EQ(menu.Data().sNation, "de");
        EXPECT_FALSE(menu.Shown("PlayerNamePanel")) << "asked in the versus tab, not before";
        ASSERT_TRUE(menu.Click("MultiWindowSwapBt"));
        menu.Frames(1);
        ASSERT_TRUE(menu.Shown("PlayerNamePanel"));
        EXPECT_EQ(menu.TextOf("PlayerNameText"), "Alice|");

        // "é" is two bytes and "ë" too: one backspace takes one character.
        menu.Type({kBackspace, kBackspace, kBackspace, kBackspace, kBackspace, Typed("Zoé"), kBackspace,
                   Typed("ë\x1b"), Typed(" Kwon-Lee")});
        EXPECT_EQ(menu.TextOf("PlayerNameText"), "Zoë Kwo|") << "control characters dropped, cut at 7";
        EXPECT_EQ(menu.Data().sMyName, "Alice") << "nothing is taken before Enter or OK";
        menu.Type({kEnter});
        EXPECT_FALSE(menu.Shown("PlayerNamePanel"));
        EXPECT_EQ(menu.Data().sMyName, "Zoë Kwo");
        EXPECT_EQ(menu.TextOf("PlayerNameBtText"), "Zoë Kwo");
        EXPECT_EQ(menu.PictureOf("MultiTabNationFlag"), "UI/etc/middle/de");

        // The next visit of the menu does not ask again; the name button opens the field again.
        menu.engine->LoadScene(scenes::kSceneMainMenuIndex);
        menu.Frames(2);
        ASSERT_TRUE(menu.Click("MultiWindowSwapBt"));
        menu.Frames(1);
        EXPECT_FALSE(menu.Shown("PlayerNamePanel"));
        ASSERT_TRUE(menu.Click("PlayerNameBt"));
        EXPECT_TRUE(menu.Shown("PlayerNamePanel"));
        EXPECT_EQ(menu.TextOf("PlayerNameText"), "Zoë Kwo|");
        menu.Type({Typed("xyz")});
        menu.engine->input().PressBack(); // closes the field, keeps the name, asks no quit question
        menu.Frames(1);
        EXPECT_FALSE(menu.Shown("PlayerNamePanel"));
        EXPECT_FALSE(menu.Shown("QuitPopupPanel"));
        EXPECT_EQ(menu.Data().sMyName, "Zoë Kwo");
    }
    dk::Settings stored;
    stored.Open(data.Path() + "/settings.txt");
    EXPECT_EQ(stored.GetString(dk::PlayerNameSetting::kSetting), "Zoë Kwo") << "saved when chosen";

    DesktopMenu next("alice", data.Path());
    EXPECT_EQ(next.Data().sMyName, "Zoë Kwo") << "the desktop host reports the chosen name";
    ASSERT_TRUE(next.Click("MultiWindowSwapBt"));
    next.Frames(1);
    EXPECT_FALSE(next.Shown("PlayerNamePanel"));
}

TEST(PlayerName, TheConsoleSetsItAndANameWithNothingLeftChangesNothing) {
    const struct Case {
        const char* given;
        const char* kept; // "" when nothing changes
    } cases[] = {
        {"Mira", "Mira"},
        {"  Alexandra  ", "Alexand"},
        {"Ünïcødé-Name", "Ünïcødé"},
        {"Jo Ann", "Jo Ann"},
        {"\t\x01 ", ""},
        {"", ""},
        {"\xff\xfeKim", "Kim"},
        {"Wu      X", "Wu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        DesktopMenu menu("root");
        EXPECT_EQ(menu.Data().sMyName, "Player") << "root is no player's name";
        menu.Console("call StageSelectManager MultiWindowSwapBt\nframes 1\n");
        ASSERT_TRUE(menu.Shown("PlayerNamePanel"));
        menu.engine->operations().CallOnType(*menu.engine, "PlayerNameField", "SetPlayerName", c.given);
        const bool changed = c.kept[0] != '\0';
        EXPECT_EQ(menu.Data().sMyName, changed ? c.kept : "Player");
        EXPECT_EQ(menu.Shown("PlayerNamePanel"), !changed) << "the field stays open for a real name";
        EXPECT_EQ(menu.setting->Chosen(), changed);
    }
}

TEST(PlayerName, NotOfferedWhereTheHostNamesThePlayer) {
    DesktopMenu menu("alice", "", false);
    ASSERT_TRUE(menu.Click("MultiWindowSwapBt"));
    menu.Frames(1);
    EXPECT_FALSE(menu.Shown("PlayerNamePanel"));
    EXPECT_FALSE(menu.Shown("PlayerNameBt"));
}

TEST(PlayerNameSetting, SuggestedFromTheLoginNameAndCut) {
    const struct Case {
        const char* login;
        const char* name;
    } cases[] = {
        {"alice", "Alice"}, {"Bob", "Bob"},          {"x", "X"},           {"root", "Player"}, {"", "Player"},
        {"émile", "émile"}, {"jean.luc", "Jean.lu"}, {"9lives", "9lives"},
    };
    for (const Case& c : cases) {
        dk::Settings settings;
        const dk::PlayerNameSetting setting(settings, c.login, 7);
        EXPECT_EQ(setting.Name(), c.name) << c.login;
        EXPECT_FALSE(setting.Chosen());
    }
    dk::Settings broken;
    broken.SetString(dk::PlayerNameSetting::kSetting, "  \x02 ");
    const dk::PlayerNameSetting fromBroken(broken, "alice", 7);
    EXPECT_FALSE(fromBroken.Chosen()) << "a stored name with nothing left is no choice";
    EXPECT_EQ(fromBroken.Name(), "Alice");
}

TEST(TextField, KeepsWholeCharactersOnly) {
    const struct Case {
        const char* text;
        size_t maxChars;
        const char* kept;
    } cases[] = {
        {"abc", 2, "ab"},
        {"日本語テキスト", 3, "日本語"},
        {"a\xc3", 5, "a"},                // a sequence cut short
        {"\xc0\xafx", 5, "x"},            // an overlong "/"
        {"\xed\xa0\x80y", 5, "y"},        // a surrogate
        {"\xf4\x90\x80\x80z", 5, "z"},    // beyond U+10FFFF
        {"tab\there\r\n", 20, "tabhere"}, // control characters
        {"\xc2\x85next", 20, "next"},     // a C1 control
        {"😀ok", 2, "😀o"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dk::TextField::Tidy(c.text, c.maxChars), c.kept) << c.text;
}

} // namespace
