// The window's own message box about the save: over the main menu once per run when the save file
// could not be read, wholly on screen at every screen shape, closed by OK; never when all is well.

#include "app/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SCENENUM.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// One screen shape and one state of the save. The flag does double duty: it decides how the save
// is prepared and whether the notice is expected.
struct NoticeCase {
    const char* name;
    int width, height;
    bool unreadable;
};

TEST(SaveNotice, ShowsOverTheMenuOnEveryScreenShapeAndOkClosesIt) {
    // Only the variable's presence counts, so even an empty value skips the test.
    if (std::getenv("DUNKAVOR_NO_DISPLAY"))
        GTEST_SKIP() << "DUNKAVOR_NO_DISPLAY is set: no X server for window tests";
    const NoticeCase cases[] = {
        {"tall phone, unreadable save", 720, 1280, true},
        {"landscape window, unreadable save", 1280, 720, true},
        {"square, unreadable save", 900, 900, true},
        {"tablet, unreadable save", 768, 1024, true},
        {"tall phone, good save", 720, 1280, false},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("dunkavor_notice_" + std::to_string(::getpid()));
        // The directory is named after the process, so all cases of a run share it. Without this,
        // the broken save of one case would still be there for the good one, as would the
        // leftovers of a case that stopped at a failed assertion.
        std::filesystem::remove_all(dir);
        const std::string save = (dir / "data" / "BasketBallDataSave.xml").string();
        // A directory at the save file's own path exists but cannot be read as a file, which works
        // whatever rights the user has. In the good case nothing is created, so a save that does
        // not exist yet must not raise the notice.
        if (c.unreadable)
            std::filesystem::create_directories(save);
        app::DesktopOptions options;
        options.dataDir = (dir / "data").string();
        options.cacheDir = (dir / "cache").string();
        options.screenGiven = true;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        {
            app::DesktopGame game(options);
            game.engine().LoadScene(Scene_MainMenu);
            for (int i = 0; i < 40; ++i)
                game.Frame(1.0f / 60.0f, false);
            dk::GameObject* text = game.engine().Find("SaveNoticeText");
            // Checks both directions: the box is there for an unreadable save and absent
            // otherwise. It has to be an assertion that stops the test, since the text is
            // dereferenced next.
            ASSERT_EQ(text != nullptr, c.unreadable);
            if (c.unreadable) {
                EXPECT_EQ(text->GetComponent<dk::Text>()->text,
                          "Your progress could not be read; it is kept, nothing will be saved until this is "
                          "fixed\n" +
                              save);
                // The panel's rectangle is compared in drawable pixels, so all four edges must lie
                // within what is really drawn, not just the panel's centre.
                const dk::Rect panel =
                    game.engine().Find("SaveNoticePanel")->GetComponent<dk::RectTransform>()->ScreenRect();
                const glm::ivec2 size = game.window().DrawableSize();
                EXPECT_GE(panel.min.x, 0.0f);
                EXPECT_GE(panel.min.y, 0.0f);
                EXPECT_LE(panel.max.x, static_cast<float>(size.x));
                EXPECT_LE(panel.max.y, static_cast<float>(size.y));
                // A tap on OK reaches it, not the menu under the box.
                const glm::vec2 ok = game.engine()
                                         .Find("SaveNoticeOk")
                                         ->GetComponent<dk::RectTransform>()
                                         ->ScreenRect()
                                         .Center();
                // Down and up are both given before the next frame, so the input has to register a
                // tap that begins and ends between two frames. The frames after it give the click
                // time to close the box.
                game.engine().input().SetFingerDown(ok);
                game.engine().input().SetFingerUp(ok);
                for (int i = 0; i < 3; ++i)
                    game.Frame(1.0f / 60.0f, false);
                EXPECT_EQ(game.engine().Find("SaveNoticeText"), nullptr);
                // Once per run: the menu again brings no second box.
                game.engine().LoadScene(Scene_MainMenu);
                for (int i = 0; i < 10; ++i)
                    game.Frame(1.0f / 60.0f, false);
                EXPECT_EQ(game.engine().Find("SaveNoticeText"), nullptr);
            }
        }
        std::filesystem::remove_all(dir);
    }
}

} // namespace
