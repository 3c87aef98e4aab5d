// The game's own scenes in the real window, driven by console scripts as a player would go: each
// step screenshots what it shows and fails on a blank or flat frame or on a text that must show but
// draws no pixels. Steps whose scenes are not registered in this build are skipped by name.
#include "app/desktop/Desktop.h"
#include "app/desktop/DesktopGame.h"
#include "menu/BalanceCounter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/image/ImageDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

class GameWalk : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DUNKAVOR_NO_DISPLAY"))
            GTEST_SKIP() << "DUNKAVOR_NO_DISPLAY is set: no X server for window tests";
        m_dir = std::filesystem::temp_directory_path() / ("dunkavor_walk_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        app::DesktopOptions options;
        options.dataDir = (m_dir / "data").string();
        options.cacheDir = (m_dir / "cache").string();
        options.screenGiven = true; // the design resolution, so flicks match the play tests
        options.screenWidth = 720;
        options.screenHeight = 1280;
        game = std::make_unique<app::DesktopGame>(options);
        std::filesystem::create_directories(DUNKAVOR_SHOTS_DIR);
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(m_dir);
    }
    // "" when every scene is registered, else which one is missing.
    std::string MissingScene(std::initializer_list<int> scenes) {
        for (int scene : scenes)
            if (!game->engine().HasScene(scene))
                return "scene " + std::to_string(scene) + " is not registered in this build yet";
        return "";
    }
    // Runs console lines in the window; fails the test on a line that fails.
    std::string Script(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out, err;
        EXPECT_EQ(app::RunDesktopScript(*game, in, 1.0f / 60.0f, out, err), 0) << err.str();
        return out.str();
    }
    // Saves the frame, and checks it shows a picture rather than a blank or single colour.
    dk::DecodedImage Shot(const std::string& name) {
        const std::string file = std::string(DUNKAVOR_SHOTS_DIR) + "/" + name + ".png";
        Script("screenshot " + file + "\n");
        dk::DecodedImage image;
        EXPECT_TRUE(dk::DecodeImageFile(file, image)) << file;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 5)
            colours.insert(static_cast<uint32_t>(image.rgba[i]) << 16 | static_cast<uint32_t>(image.rgba[i + 1]) << 8 |
                           image.rgba[i + 2]);
        EXPECT_GT(colours.size(), 100u) << name << " is blank or flat";
        EXPECT_EQ(game->renderer().LastBlankTexts(), 0) << name << ": a text with characters drew no pixels";
        return image;
    }
    // The named text draws pixels: hiding it changes its rectangle on screen.
    void ExpectTextShows(const std::string& objectName) {
        dk::GameObject* object = game->engine().Find(objectName);
        ASSERT_NE(object, nullptr) << objectName;
        ASSERT_NE(object->GetComponent<dk::Text>(), nullptr) << objectName;
        const dk::Rect rect = object->GetComponent<dk::RectTransform>()->ScreenRect();
        const dk::DecodedImage with = Shot("text_with");
        object->SetActive(false);
        const dk::DecodedImage without = Shot("text_without");
        object->SetActive(true);
        size_t changed = 0;
        for (int y = std::max(0, static_cast<int>(rect.min.y)); y < std::min(with.height, static_cast<int>(rect.max.y)); ++y)
            for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(with.width, static_cast<int>(rect.max.x)); ++x) {
                const size_t i = (static_cast<size_t>(with.height - 1 - y) * static_cast<size_t>(with.width) + static_cast<size_t>(x)) * 4;
                changed += with.rgba[i] != without.rgba[i] || with.rgba[i + 1] != without.rgba[i + 1];
            }
        EXPECT_GT(changed, 30u) << objectName << " draws no pixels";
    }
    // What the menu does when a player starts stage 1: the first level's clock and target, set before
    // the game state's first frame, which they outlast.
    void StartLevelOne() {
        Script("set iStageKind 1\nset iStageLevel 1\nset iPurposeScore 30\nset fLeftTime 40\nset iSaveScore 0\n");
    }
    glm::vec2 ScreenOf(const std::string& objectName) {
        const glm::vec3 p = dk::Camera::Main(game->engine())
                                ->WorldToScreenPoint(game->engine().Find(objectName)->transform().Position());
        return {p.x, p.y};
    }
    std::unique_ptr<app::DesktopGame> game;

private:
    std::filesystem::path m_dir;
};

TEST_F(GameWalk, ChallengeLevelWithARealThrow) {
    if (const std::string missing = MissingScene({4}); !missing.empty())
        GTEST_SKIP() << missing;
    StartLevelOne();
    Script("scene 4\nseconds 3\n");
    Shot("walk_ingame_start");
    ExpectTextShows("ScoreText");
    ExpectTextShows("TimeText");

    // A quick flick from the middle ball straight under the hoop drops in clean for three.
    const glm::vec2 ball = ScreenOf("Ball_4");
    const glm::vec2 hoop = ScreenOf("RimCenter");
    std::ostringstream flick;
    flick << "flick " << ball.x << ' ' << ball.y << ' ' << hoop.x << " 440 3\nseconds 2\n";
    Script(flick.str());
    Shot("walk_ingame_goal");
    EXPECT_EQ(game->engine().Find("ScoreText")->GetComponent<dk::Text>()->text, "003");
    ExpectTextShows("ScoreText");

    // The clock runs out: the time-out picture blinks, then the result opens.
    hDataManager::getInstance()->fLeftTime = 0.5f;
    Script("seconds 3\n");
    Shot("walk_ingame_result");
}

TEST_F(GameWalk, IntroReachesTheMainMenu) {
    if (const std::string missing = MissingScene({0, 3}); !missing.empty())
        GTEST_SKIP() << missing;
    Script("scene 0\nframes 2\n");
    Shot("walk_intro");
    for (int i = 0; i < 40 && game->engine().ActiveScene() != 3; ++i)
        Script("seconds 0.5\n");
    ASSERT_EQ(game->engine().ActiveScene(), 3);
    Script("seconds 1\n");
    Shot("walk_menu_after_intro");
}

TEST_F(GameWalk, MainMenuShowsItsCounters) {
    if (const std::string missing = MissingScene({3}); !missing.empty())
        GTEST_SKIP() << missing;
    Script("scene 3\nseconds 1\n");
    Shot("walk_menu_daily_reward"); // a new game opens on the daily reward
    if (dk::GameObject* ok = game->engine().Find("EveryDayOkBt"))
        Script("click " + ok->Name() + "\nseconds 1\n");
    Shot("walk_menu");
    // The menu's coin counter shows its amount.
    auto* coins = game->engine().FindObjectOfType<CoinText>();
    ASSERT_NE(coins, nullptr) << "the main menu has no coin counter";
    ExpectTextShows(coins->gameObject().Name());
}

// From the menu's versus tab: no opponent answers, the computer steps in, and the match's scoreboard
// shows both names and win rates.
TEST_F(GameWalk, VersusAgainstTheComputer) {
    if (const std::string missing = MissingScene({3, 5}); !missing.empty())
        GTEST_SKIP() << missing;
    Script("scene 3\nseconds 1\n");
    if (dk::GameObject* ok = game->engine().Find("EveryDayOkBt"))
        Script("click " + ok->Name() + "\nseconds 1\n");
    Script("click MultiWindowSwapBt\nseconds 0.5\nclick Multi_1_Stage\n");
    for (int i = 0; i < 40 && game->engine().ActiveScene() != 5; ++i)
        Script("seconds 0.5\n");
    ASSERT_EQ(game->engine().ActiveScene(), 5);
    Script("seconds 4\n");
    Shot("walk_versus");
    const hDataManager& data = *hDataManager::getInstance();
    EXPECT_TRUE(data.bIsAI);
    EXPECT_FALSE(data.sMyName.empty()) << "the desktop host names the player";
    EXPECT_FALSE(data.sOppName.empty());
    for (const char* name : {"MyName", "MyWinRate", "OppNameText", "OppWinRate"})
        ExpectTextShows(name);
}

} // namespace
