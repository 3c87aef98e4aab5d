// The desktop game's embedded host: its device identifier, the start-up report of country and
// language, the refused sign-in, the cloud copy kept in a file, and the window focus.

#include "platform/host/DesktopHost.h"
#include "tests/host/HostTestSupport.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An app run over a data folder with the desktop host installed the way the desktop game does.
struct DesktopRun {
    std::unique_ptr<dk::Engine> engine;
    std::shared_ptr<dk::DesktopHost> desktop;

    DesktopRun(const std::string& dataDir, dk::DesktopHostOptions options) {
        dk::EngineConfig config;
        config.dataDir = dataDir;
        config.cacheDir = dataDir + "/cache";
        engine = std::make_unique<dk::Engine>(config);
        engine->clock().Set(dk::DateTime{2024, 5, 15, 12, 0, 0});
        desktop = dk::InstallDesktopHost(*engine, std::move(options));
        RegisterStateOperations(engine->operations());
        RegisterVersusHostOperations(engine->operations());
        engine->MakeCurrent();
    }
    // Starts the game as the intro does: the record, which creates the bridge.
    hDataManager& Start() {
        engine->MakeCurrent();
        hDataManager& data = *hDataManager::getInstance();
        engine->Frame(1.0f / 60); // the record's first frame
        engine->Frame(1.0f / 60); // the host's start-up answers arrive
        return data;
    }
};

TEST(DesktopHostIdentity, DeviceIdentifierIsMadeOnceAndKept) {
    enginetest::TempFolder a, b;
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::string first;
    {
        DesktopRun run(a.Path(), {});
        first = run.Start().uuid;
        EXPECT_TRUE(std::regex_match(first, form)) << first;
        EXPECT_EQ(run.engine->FindObjectOfType<hDataManager>()->shortUUID, first.substr(24));
    }
    std::filesystem::remove(a.File("BasketBallDataSave.xml")); // a new game asks the host again
    {
        DesktopRun run(a.Path(), {});
        EXPECT_EQ(run.Start().uuid, first) << "the same machine keeps its identifier";
    }
    DesktopRun other(b.Path(), {});
    EXPECT_NE(other.Start().uuid, first) << "another data folder is another device";

    // A damaged identifier file is replaced by a fresh identifier.
    std::ofstream(b.File("host_device_id.txt")) << "not an identifier";
    dk::DesktopHost fresh(*other.engine, {});
    EXPECT_TRUE(std::regex_match(fresh.DeviceUuid(), form));
    EXPECT_EQ(ReadFile(b.File("host_device_id.txt")), fresh.DeviceUuid() + "\n");
}

TEST(DesktopHostLocale, CountryAndLanguageFromTheLocaleName) {
    const struct {
        const char* locale;
        const char* country;
        int language;
    } cases[] = {
        {"en_US.UTF-8", "us", 0},  {"ko_KR.UTF-8", "kr", 1},  {"ja_JP", "jp", 2},
        {"zh_TW.UTF-8", "tw", 3},  {"zh_HK", "hk", 3},        {"es_MX.UTF-8", "mx", 4},
        {"ru_RU.KOI8-R", "ru", 5}, {"pt_BR", "br", 6},        {"pt_PT", "pt", 6},
        {"de_AT@euro", "at", 7},   {"fr_CA.UTF-8", "ca", 8},  {"zh_CN.GB18030", "cn", 9},
        {"zh_SG", "sg", 9},        {"it_IT", "it", 10},       {"th_TH.UTF-8", "th", 11},
        {"id_ID", "id", 12},       {"in_ID", "id", 12},       {"vi_VN", "vn", 13},
        {"hi_IN", "in", 14},       {"tr_TR.UTF-8", "tr", 15}, {"sv_SE.UTF-8", "se", 0},
        {"C", "none", 0},          {"POSIX", "none", 0},      {"", "none", 0},
        {"C.UTF-8", "none", 0},    {"de", "none", 7},         {"en_001", "none", 0},
    };
    for (const auto& c : cases) {
        const dk::DesktopHost::LocaleInfo info = dk::DesktopHost::FromLocale(c.locale);
        EXPECT_EQ(info.country, c.country) << c.locale;
        EXPECT_EQ(info.language, c.language) << c.locale;
    }
}

TEST(DesktopHostStartUp, ReportsCountryAndLanguageOnceTheBridgeExists) {
    const struct {
        dk::DesktopHostOptions options;
        const char* nation;
        int language;
    } cases[] = {
        {{-1, "ko_KR.UTF-8"}, "kr", 1},
        {{14, "ko_KR.UTF-8"}, "kr", 14}, // --language overrides the locale's language
        {{99, "th_TH.UTF-8"}, "th", 11}, // an index outside 0..15 is not used
        {{2, "C"}, "none", 2},
    };
    for (const auto& c : cases) {
        enginetest::TempFolder folder;
        DesktopRun run(folder.Path(), c.options);
        hDataManager& data = run.Start();
        EXPECT_EQ(data.sNation, c.nation);
        EXPECT_EQ(data.iLanguageCode, c.language);
        EXPECT_TRUE(run.engine->log().Contains("host GetCSMessage: 118|" + folder.Path() + "|99"))
            << "every message text is logged";
    }
}

// The versus scoreboard shows the player's name: the host reports the given one, else the login name.
TEST(DesktopHostStartUp, ReportsThePlayersName) {
    ASSERT_FALSE(dk::DesktopHost::DesktopPlayerName().empty());
    for (const auto& [given, shown] : {std::pair<std::string, std::string>{"Mira Kwon", "Mira Kwon"},
                                       {"", dk::DesktopHost::DesktopPlayerName()}}) {
        enginetest::TempFolder folder;
        dk::DesktopHostOptions options;
        options.playerName = given;
        DesktopRun run(folder.Path(), options);
        EXPECT_EQ(run.Start().sMyName, shown);
    }
}

TEST(DesktopHostSignIn, IsAlwaysRefused) {
    enginetest::TempFolder folder;
    DesktopRun run(folder.Path(), {-1, "en_GB"});
    hDataManager& data = run.Start();
    data.bIsGoogleSign = true;
    hNetworkMessage::getInstance()->JniMessage(MSG_GOOGLELOGIN, 0, 0);
    run.engine->Frame(1.0f / 60);
    EXPECT_FALSE(data.bIsGoogleSign);
}

TEST(DesktopHostCloudSave, KeptInAFileAndHandedBackAtTheNextStart) {
    enginetest::TempFolder folder;
    std::string cloud;
    {
        DesktopRun run(folder.Path(), {-1, "en_US"});
        hDataManager& data = run.Start();
        data.bIsGoogleSign = true; // as if signed in elsewhere: saves now go to the cloud too
        data.iDiamond = 4321;
        data.iCoin = 7000000000LL;
        data.SaveData();
        cloud = ReadFile(folder.File("host_cloud_save.txt"));
        ASSERT_FALSE(cloud.empty());
        EXPECT_EQ(cloud.substr(0, 16), "4321|7000000000|");
    }
    // The save file is lost (a new installation): the next start takes the cloud copy over, since its
    // generation is not older than the new game's.
    std::filesystem::remove(folder.File("BasketBallDataSave.xml"));
    {
        DesktopRun run(folder.Path(), {-1, "en_US"});
        hDataManager& data = run.Start();
        EXPECT_EQ(data.iDiamond, 4321);
        EXPECT_EQ(data.iCoin, 7000000000LL);
    }
    // With the save file in place the local state is newer and the cloud copy changes nothing.
    {
        DesktopRun run(folder.Path(), {-1, "en_US"});
        hDataManager& data = run.Start();
        data.iDiamond = 5;
        data.SaveData();
    }
    DesktopRun run(folder.Path(), {-1, "en_US"});
    EXPECT_EQ(run.Start().iDiamond, 5);
}

// Stands in for the single-player match controller.
class FakeInGameButton : public dk::Behaviour {
public:
    int resumeChecks = 0;
    void onResumeCheck(const std::string&) { ++resumeChecks; }
};

TEST(DesktopHostFocus, RegainedFocusChecksThePauseOnlyWhereALevelRuns) {
    enginetest::TempFolder folder;
    DesktopRun run(folder.Path(), {-1, "en_US"});
    run.Start();
    run.engine->operations().Add<FakeInGameButton>("InGameButton", "onResumeCheck",
                                                   &FakeInGameButton::onResumeCheck);

    run.desktop->WindowFocusGained();
    run.engine->Frame(1.0f / 60);
    EXPECT_FALSE(run.engine->log().Contains("not delivered")) << "the menu has no match controller: quiet";

    auto* controller = run.engine->CreateObject("InGame")->AddComponent<FakeInGameButton>();
    run.desktop->WindowFocusGained();
    EXPECT_EQ(controller->resumeChecks, 0) << "delivered on the next frame";
    run.engine->Frame(1.0f / 60);
    EXPECT_EQ(controller->resumeChecks, 1);
}

} // namespace
