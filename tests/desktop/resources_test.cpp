// Every resource path the game can ask for resolves to a real, decodable file under assets/.
#include "app/core/GameSetup.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string AssetsDir() { return std::string(DUNKAVOR_SOURCE_DIR) + "/assets"; }

std::vector<std::string> ListedPaths() {
    std::vector<std::string> paths;
    std::ifstream in(AssetsDir() + "/resource_paths.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            paths.push_back(line);
    return paths;
}

bool IsSoundPath(const std::string& path) { return path.rfind("Audio/", 0) == 0; }

// Paths that the game builds from outside data and that have a stated fallback picture.
bool HasFallback(const std::string& path) {
    return path.rfind("UI/etc/middle/", 0) == 0; // unknown country codes show "UI/etc/middle/none"
}

} // namespace

TEST(DesktopResources, EveryListedPathLoads) {
    const std::vector<std::string> paths = ListedPaths();
    ASSERT_GT(paths.size(), 200u) << "assets/resource_paths.txt is missing or nearly empty";
    dk::Log log;
    dk::Resources resources(AssetsDir(), log);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        if (IsSoundPath(path)) {
            auto clip = resources.LoadClip(path);
            EXPECT_FALSE(clip->Empty());
            EXPECT_GT(clip->length, 0.0f);
        } else {
            auto sprite = resources.LoadSprite(path);
            EXPECT_FALSE(sprite->Empty());
        }
    }
    EXPECT_FALSE(log.Contains("missing resource"));
}

// The paths the game's code names directly: a table kept here so that a generator change that drops
// one of them fails loudly.
TEST(DesktopResources, NamedPathsAreListed) {
    const std::vector<std::string> listed = ListedPaths();
    const std::set<std::string> have(listed.begin(), listed.end());
    std::vector<std::string> named = {
        "Audio/1", "Audio/10", "Audio/12", "Audio/20", "Audio/5", "Audio/7", "Audio/9",
        "UI/0_main/bg_title_jp", "UI/0_main/bg_title_kr", "UI/0_main/box_challenge_bt_socore",
        "UI/0_main/box_challenge_bt_unlock", "UI/1_ingame/scoreboard_info_2point",
        "UI/1_ingame/scoreboard_info_3point", "UI/1_ingame/scoreboard_info_lv", "UI/1_ingame/scoreboard_info_new",
        "UI/1_ingame/scoreboard_info_over", "UI/1_ingame/scoreboard_info_target", "UI/1_ingame/timeout_1",
        "UI/1_ingame/timeout_2", "UI/2_result/result_multi_score", "UI/2_result/result_multi_win",
        "UI/3_shop/shop_up_ball_max", "UI/3_shop/shop_up_size_max", "UI/3_shop/shop_up_coin_max",
        "UI/4_sidemenu/side_bt_soundoff", "UI/4_sidemenu/side_bt_soundon", "UI/etc/middle/none",
    };
    for (int n = 1; n <= 6; ++n) {
        named.push_back("170923/ball" + std::to_string(n));
        named.push_back("Audio/t" + std::to_string(n));
        named.push_back("UI/0_main/challenge_popup_st" + std::to_string(n));
    }
    for (int n = 0; n <= 3; ++n)
        named.push_back("170923/ring" + std::to_string(n));
    for (int n = 0; n <= 2; ++n) {
        named.push_back("UI/3_shop/shop_up_ball_lv" + std::to_string(n));
        named.push_back("UI/3_shop/shop_up_size_lv" + std::to_string(n));
    }
    for (int n = 0; n <= 4; ++n)
        named.push_back("UI/3_shop/shop_up_coin_lv" + std::to_string(n));
    for (int n = 0; n <= 6; ++n)
        named.push_back("UI/6_multiWaiting/Animation/gold-ani_" + std::to_string(n));
    for (int n = 1; n <= 9; ++n)
        named.push_back("UI/etc/GoogleIcon/multi_matching_profile" + std::to_string(n));
    for (const char* suffix : {"en", "ko", "ja", "zh-hant", "es", "ru", "pt-br", "de", "fr", "zh-hans", "it", "th",
                               "id", "vi", "hi", "tr"})
        named.push_back(std::string("UI/2_result/RewardAD/ad_reward_result_") + suffix);
    // Country codes of the computer opponent and the languages' home countries.
    for (const char* code : {"us", "gb", "au", "ca", "kr", "jp", "tw", "cn", "es", "ru", "br", "de", "fr", "it",
                             "th", "id", "vn", "in", "tr"})
        named.push_back(std::string("UI/etc/middle/") + code);
    for (const std::string& path : named)
        EXPECT_TRUE(have.count(path)) << path << " is not made by tools/make_assets.py";
}

// Every scene that is registered asks only for paths that exist (or that have a stated fallback), and
// every path it asks for is in the list, so the list stays complete as scenes grow.
TEST(DesktopResources, ScenesAskOnlyForListedPaths) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dunkavor_resources_test";
    std::filesystem::remove_all(dir);
    app::GameOptions options;
    options.dataDir = (dir / "data").string();
    options.cacheDir = (dir / "cache").string();
    auto engine = app::CreateGameEngine(options);
    const std::vector<std::string> listed = ListedPaths();
    const std::set<std::string> have(listed.begin(), listed.end());

    int scenes = 0;
    for (int index = 0; index <= 6; ++index) {
        if (!engine->HasScene(index))
            continue;
        ++scenes;
        engine->LoadScene(index);
        for (int frame = 0; frame < 240; ++frame)
            engine->Frame(1.0f / 60.0f);
    }
    for (const std::string& path : engine->resources().Requested()) {
        if (HasFallback(path))
            continue;
        EXPECT_TRUE(have.count(path)) << path << " is asked for but not in assets/resource_paths.txt";
        EXPECT_NE(engine->resources().Resolve(path), "") << path << " does not resolve";
    }
    if (scenes == 0)
        GTEST_SKIP() << "no scene registered yet";
    std::filesystem::remove_all(dir);
}
