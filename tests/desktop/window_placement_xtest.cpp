// Where the desktop window opens: fitted into the usable area of a display whatever size is asked for,
// keeping its shape, and back where it was at the last close (CTest runs the window cases under
// xvfb-run at a tall and at a small screen).
#include "app/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"
#include "platform/render/WindowPlacement.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using dk::ScreenRect;

// A request is shrunk by one factor for both sides until it fits, is not enlarged when there is
// room to spare, and is centred in the area. The area's own origin is added, so a panel at the top
// or a display to the right shifts the result.
TEST(WindowFit, FitsTheUsableAreaAndKeepsTheShape) {
    const ScreenRect fullHd{0, 0, 1920, 1040}; // 1920 x 1080 less a 40-point panel
    const ScreenRect small{0, 0, 1000, 700};
    const ScreenRect laptop{0, 27, 1366, 741}; // a panel at the top
    const struct Case {
        const char* name;
        ScreenRect area;
        int width, height; // asked for
        // For 450 x 800 in 1000 x 700 the factor is 700 / 800 = 0.875: the width 393.75 rounds to
        // 394 and x is (1000 - 394) / 2 = 303. Halves round up in a size (787.5 gives 788) but
        // down in a position (237.5 gives 237). A size of zero or less becomes 1.
        ScreenRect fitted; // expected
    } cases[] = {
        {"default fits a full-HD desktop", fullHd, 450, 800, {735, 120, 450, 800}},
        {"default on a small screen", small, 450, 800, {303, 0, 394, 700}},
        {"a phone's size on a 1400-point display", {0, 0, 2560, 1400}, 1080, 1920, {886, 0, 788, 1400}},
        {"a phone's size on a laptop", laptop, 1080, 1920, {474, 27, 417, 741}},
        {"a landscape request is limited by the width", small, 1280, 720, {0, 68, 1000, 563}},
        {"a tablet's shape", small, 768, 1024, {237, 0, 525, 700}},
        {"exactly the area", {0, 0, 720, 1280}, 720, 1280, {0, 0, 720, 1280}},
        {"a tiny display", {0, 0, 100, 100}, 450, 800, {22, 0, 56, 100}},
        {"a display right of the primary one", {1920, 0, 1080, 1920}, 450, 800, {2235, 560, 450, 800}},
        {"no size asked for", small, 0, -5, {499, 349, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dk::WindowRequest request;
        request.width = c.width;
        request.height = c.height;
        const ScreenRect fitted = dk::FitWindow(request, {c.area});
        EXPECT_EQ(fitted, c.fitted) << fitted.x << "," << fitted.y << " " << fitted.width << "x"
                                    << fitted.height;
        // Checked apart from the table, so that an expected rectangle that itself leaves the area
        // fails as well.
        EXPECT_GE(fitted.x, c.area.x);
        EXPECT_GE(fitted.y, c.area.y);
        EXPECT_LE(fitted.x + fitted.width, c.area.x + c.area.width);
        EXPECT_LE(fitted.y + fitted.height, c.area.y + c.area.height);
    }
}

TEST(WindowFit, LeavesRoomForTheFrame) {
    dk::WindowRequest request;
    request.width = 1080;
    request.height = 1920;
    // The frame is taken off the area before the size is fitted: 1080 - 30 - 4 = 1046 is left for
    // the height, and 1080 x 1046 / 1920 gives a width of 588. The result is the client area
    // without its frame, hence x = 4 + (1912 - 588) / 2 = 666 and y = 30.
    const dk::WindowBorders borders{30, 4, 4, 4}; // title bar, then thin edges
    const ScreenRect fitted = dk::FitWindow(request, {{0, 0, 1920, 1080}}, borders);
    EXPECT_EQ(fitted, (ScreenRect{666, 30, 588, 1046}));
    EXPECT_EQ(fitted.y - borders.top, 0) << "the title bar starts at the top of the area";
    EXPECT_EQ(fitted.y + fitted.height + borders.bottom, 1080);
}

// The size comes from the request, while the last placement gives the position and the display. A
// window that sticks out is pushed back just far enough: 1600 + 450 passes 1920, so x becomes 1920
// - 450 = 1470. If no display holds the old place, the first one is used.
TEST(WindowFit, OpensWhereItWasOrAsCloseAsFits) {
    const std::vector<ScreenRect> displays = {{0, 0, 1920, 1040}, {1920, 0, 1080, 1920}};
    const struct Case {
        const char* name;
        ScreenRect last;
        int width, height;
        ScreenRect fitted;
    } cases[] = {
        {"where it was", {100, 50, 450, 800}, 450, 800, {100, 50, 450, 800}},
        {"partly off the right and bottom edges", {1600, 700, 450, 800}, 450, 800, {1470, 240, 450, 800}},
        {"above and left of the desktop", {-300, -200, 450, 800}, 450, 800, {0, 0, 450, 800}},
        {"on the second display", {2000, 300, 600, 1066}, 600, 1066, {2000, 300, 600, 1066}},
        {"on the second display, asked larger than it",
         {2000, 300, 600, 1066},
         1440,
         2560,
         {1920, 0, 1080, 1920}},
        {"on a display that is gone", {5000, 100, 450, 800}, 450, 800, {1470, 100, 450, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dk::WindowRequest request;
        request.width = c.width;
        request.height = c.height;
        request.lastPlacement = c.last;
        const ScreenRect fitted = dk::FitWindow(request, displays);
        EXPECT_EQ(fitted, c.fitted) << fitted.x << "," << fitted.y << " " << fitted.width << "x"
                                    << fitted.height;
    }
    // With no display to measure, the request passes through unshrunk and is placed at the origin.
    dk::WindowRequest noDisplay;
    noDisplay.width = 3000;
    noDisplay.height = 5000;
    EXPECT_EQ(dk::FitWindow(noDisplay, {}), (ScreenRect{0, 0, 3000, 5000})) << "nothing to fit to";
}

// A position may be negative, as on a display left of or above the primary one, but a width or
// height may not.
TEST(WindowPlacementSetting, ReadsBackWhatWasStoredAndNothingBroken) {
    dk::Settings settings;
    EXPECT_FALSE(dk::WindowPlacementSetting::Read(settings)) << "nothing stored";
    dk::WindowPlacementSetting::Write(settings, {-40, 25, 394, 700});
    EXPECT_EQ(dk::WindowPlacementSetting::Read(settings), (ScreenRect{-40, 25, 394, 700}));

    const struct Case {
        const char* key;
        const char* value;
    } broken[] = {
        {"window_x", "left"},      {"window_y", ""},          {"window_width", "0"},
        {"window_height", "-800"}, {"window_width", "16385"}, {"window_height", "800.5"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each round starts from a complete valid placement, so the one value replaced next is the
        // sole reason for the refusal. A single bad value discards the whole placement rather than
        // being mended or read in part.
        dk::WindowPlacementSetting::Write(settings, {10, 20, 450, 800});
        settings.SetString(c.key, c.value);
        EXPECT_FALSE(dk::WindowPlacementSetting::Read(settings));
    }
    dk::WindowPlacementSetting::Write(settings, {10, 20, 450, 800});
    settings.DeleteKey("window_y");
    EXPECT_FALSE(dk::WindowPlacementSetting::Read(settings)) << "a missing value";
}

// --- a real window ----------------------------------------------------------------------------------

class WindowPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DUNKAVOR_NO_DISPLAY"))
            GTEST_SKIP() << "DUNKAVOR_NO_DISPLAY is set: no X server for window tests";
        m_dir = std::filesystem::temp_directory_path() / ("dunkavor_placement_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        // Held for the whole test, so that the display can be read between two windows.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Set only after SDL has started. GoogleTest runs TearDown even when SetUp skips or fails,
        // and SDL counts its subsystem starts, so a quit without a matching start must not happen.
        m_video = true;
    }
    void TearDown() override {
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::filesystem::remove_all(m_dir);
    }

    // Without a width the size counts as not given, which lets the stored placement apply. Each
    // call names the same directories, so a second game in one test finds what the first one
    // stored.
    app::DesktopOptions Options(int width = 0, int height = 0) const {
        app::DesktopOptions options;
        options.dataDir = (m_dir / "data").string();
        options.cacheDir = (m_dir / "cache").string();
        options.screenGiven = width > 0;
        options.screenWidth = width;
        options.screenHeight = height;
        return options;
    }
    static void Frames(app::DesktopGame& game, int n) {
        for (int i = 0; i < n; ++i)
            game.Frame(1.0f / 60.0f, true);
    }
    // The client area as SDL reports it now.
    static ScreenRect Current() {
        // Finds the window through the current GL context, so it may be called only while a game
        // is alive. The values are in window coordinates, which can differ from drawable pixels on
        // a high-density display.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ScreenRect r;
        SDL_GetWindowPosition(window, &r.x, &r.y);
        SDL_GetWindowSize(window, &r.width, &r.height);
        return r;
    }
    static ScreenRect Usable() {
        SDL_Rect r{};
        // Reads the first display only, and needs the video subsystem that the fixture keeps
        // running, since a test may ask before it has opened a window.
        EXPECT_EQ(SDL_GetDisplayUsableBounds(0, &r), 0) << SDL_GetError();
        return {r.x, r.y, r.w, r.h};
    }

private:
    std::filesystem::path m_dir;
    bool m_video = false;
};

TEST_F(WindowPlacement, ALargerSizeThanTheDisplayOpensFittedAndTheEngineSeesIt) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1440, 3200}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        app::DesktopGame game(Options(width, height));
        Frames(game, 3);
        const ScreenRect usable = Usable();
        const ScreenRect window = Current();
        EXPECT_GE(window.x, usable.x);
        EXPECT_GE(window.y, usable.y);
        EXPECT_LE(window.x + window.width, usable.x + usable.width);
        EXPECT_LE(window.y + window.height, usable.y + usable.height);
        // Rounding touches just the side that is not limiting, so the limiting one must match
        // exactly. This expects a window without a frame; borders would take room from both sides.
        EXPECT_TRUE(window.width == usable.width || window.height == usable.height) << "as large as fits";
        // The tolerance absorbs rounding to whole pixels: 394 / 700 is 0.5629 where 1080 / 1920 is
        // 0.5625.
        EXPECT_NEAR(static_cast<double>(window.width) / window.height, static_cast<double>(width) / height,
                    0.005);
        // The engine must lay out for the window that was really opened, not for the size asked
        // for.
        EXPECT_EQ(game.engine().screen().width, game.window().DrawableSize().x);
        EXPECT_EQ(game.engine().screen().height, game.window().DrawableSize().y);
    }
}

TEST_F(WindowPlacement, TheNextStartOpensAtTheLastSizeAndPositionUnlessASizeIsGiven) {
    const ScreenRect usable = Usable();
    ScreenRect closed;
    {
        app::DesktopGame game(Options());
        Frames(game, 3);
        EXPECT_EQ(Current().height, std::min(800, usable.height)) << "450 x 800, or as large as fits";
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_SetWindowSize(window, 360, 640);
        SDL_SetWindowPosition(window, usable.x + 20, usable.y + 10);
        // The window system may apply a move or resize some time after the call, so frames are run
        // until the game reports the new placement. The limit of 30 turns a change that does not
        // arrive into a failed check instead of an endless loop.
        for (int i = 0;
             i < 30 && game.window().Placement() != (ScreenRect{usable.x + 20, usable.y + 10, 360, 640}); ++i)
            Frames(game, 1);
        closed = game.window().Placement();
        EXPECT_EQ(closed, (ScreenRect{usable.x + 20, usable.y + 10, 360, 640}));
        // Stores the placement while the window still exists; the next game reads it back after
        // this one is gone.
        game.RememberWindowPlacement();
    }
    {
        app::DesktopGame game(Options());
        Frames(game, 3);
        EXPECT_EQ(Current(), closed) << "the last size and position";
    }
    {
        app::DesktopGame game(Options(1080, 1920));
        Frames(game, 3);
        const ScreenRect window = Current();
        // 640 is the height stored by the first game, so seeing it here would mean that the stored
        // size had beaten the given one.
        EXPECT_NE(window.height, 640) << "the size flag wins over the stored size";
        EXPECT_LE(window.y + window.height, usable.y + usable.height) << "and is fitted to the display";
        EXPECT_NEAR(static_cast<double>(window.width) / window.height, 1080.0 / 1920.0, 0.005);
    }
}

} // namespace
