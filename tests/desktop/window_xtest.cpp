// The desktop front end in a real window (CTest runs this under xvfb-run): the sample court and
// canvas drawn, the mouse as the finger reaching a button, resizing reaching the engine, texts
// cached, screenshots that show something.
#include "app/desktop/DesktopGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/engine/Engine.h"
#include "platform/image/ImageDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "tests/desktop/sample/SampleScene.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

std::filesystem::path ShotsDir() {
    std::filesystem::create_directories(DUNKAVOR_SHOTS_DIR);
    return DUNKAVOR_SHOTS_DIR;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DUNKAVOR_NO_DISPLAY"))
            GTEST_SKIP() << "DUNKAVOR_NO_DISPLAY is set: no X server for window tests";
        m_dir = std::filesystem::temp_directory_path() / ("dunkavor_window_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        app::DesktopOptions options;
        options.dataDir = (m_dir / "data").string();
        options.cacheDir = (m_dir / "cache").string();
        options.screenGiven = true;
        options.screenWidth = 450;
        options.screenHeight = 800;
        game = std::make_unique<app::DesktopGame>(options);
        sample::RegisterSampleScene(game->engine());
        game->engine().LoadScene(sample::kSampleScene);
        Frames(3);
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(m_dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->Frame(1.0f / 60.0f, true);
    }
    dk::DecodedImage Shot(const std::string& name) {
        const std::string file = (ShotsDir() / name).string();
        std::string error;
        EXPECT_TRUE(game->Screenshot(file, error)) << error;
        dk::DecodedImage image;
        EXPECT_TRUE(dk::DecodeImageFile(file, image)) << file;
        return image;
    }
    // Pushes a finger event for the mouse device at a pixel of the drawable (origin bottom-left).
    void Finger(Uint32 type, const glm::vec2& pixel) {
        const glm::ivec2 size = game->window().DrawableSize();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = SDL_MOUSE_TOUCHID;
        e.tfinger.fingerId = 0;
        e.tfinger.x = pixel.x / static_cast<float>(size.x);
        e.tfinger.y = 1.0f - pixel.y / static_cast<float>(size.y);
        SDL_PushEvent(&e);
    }
    std::unique_ptr<app::DesktopGame> game;

private:
    std::filesystem::path m_dir;
};

size_t DistinctColours(const dk::DecodedImage& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) // every seventh pixel is plenty
        colours.insert(static_cast<uint32_t>(image.rgba[i]) << 16 | static_cast<uint32_t>(image.rgba[i + 1]) << 8 |
                       image.rgba[i + 2]);
    return colours.size();
}

// Pixels that differ between two pictures of the same size inside a screen rectangle (bottom-left origin).
size_t ChangedPixels(const dk::DecodedImage& a, const dk::DecodedImage& b, const dk::Rect& rect) {
    size_t changed = 0;
    for (int y = std::max(0, static_cast<int>(rect.min.y)); y < std::min(a.height, static_cast<int>(rect.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(a.width, static_cast<int>(rect.max.x)); ++x) {
            const size_t i = (static_cast<size_t>(a.height - 1 - y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
                ++changed;
        }
    return changed;
}

TEST_F(DesktopWindow, SampleSceneDrawsCourtCanvasAndEveryScript) {
    Frames(20);
    const dk::DecodedImage image = Shot("sample_court.png");
    ASSERT_EQ(image.width, game->window().DrawableSize().x);
    EXPECT_GT(DistinctColours(image), 200u) << "a blank or flat frame";
    EXPECT_EQ(game->renderer().LastBlankTexts(), 0) << "a text with characters drew no pixels";

    // Every text shows on screen: hiding it changes the pixels in its rectangle.
    for (const char* name : {"ScoreText", "Script0", "Script1", "Script2", "ClickCount"}) {
        SCOPED_TRACE(name);
        dk::GameObject* object = game->engine().Find(name);
        ASSERT_NE(object, nullptr);
        const dk::Rect rect = object->GetComponent<dk::RectTransform>()->ScreenRect();
        object->SetActive(false);
        Frames(1);
        const dk::DecodedImage without = Shot("sample_without_text.png");
        object->SetActive(true);
        Frames(1);
        EXPECT_GT(ChangedPixels(image, without, rect), 40u);
    }
}

// The colour of a pixel (origin bottom-left).
glm::ivec3 PixelAt(const dk::DecodedImage& image, const glm::vec2& at) {
    const int x = std::clamp(static_cast<int>(at.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, image.height - 1);
    const size_t i = (static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Pixels of about the given colour inside a screen rectangle (origin bottom-left).
size_t PixelsOfColour(const dk::DecodedImage& image, const glm::ivec3& colour, const dk::Rect& rect) {
    size_t count = 0;
    for (int y = std::max(0, static_cast<int>(rect.min.y)); y < std::min(image.height, static_cast<int>(rect.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(image.width, static_cast<int>(rect.max.x)); ++x) {
            const glm::ivec3 c = PixelAt(image, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            count += std::abs(c.x - colour.x) < 40 && std::abs(c.y - colour.y) < 40 && std::abs(c.z - colour.z) < 40;
        }
    return count;
}

// Rotated elements turn about their pivot, children with their parents, pictures and texts alike.
TEST_F(DesktopWindow, RotationTurnsImagesAndTextsAboutTheirPivots) {
    dk::Engine& engine = game->engine();
    dk::GameObject* canvas = &dk::CreateCanvas(engine, "RotationCanvas", 500)->gameObject();
    dk::UiRectLayout fullSpec; // a black backdrop, so that only the turned elements have colour
    fullSpec.anchorMin = {0.0f, 0.0f};
    fullSpec.anchorMax = {1.0f, 1.0f};
    fullSpec.size = {0.0f, 0.0f};
    dk::CreateImage(canvas, "RotBackdrop", "", fullSpec)->color = {0.0f, 0.0f, 0.0f, 1.0f};
    dk::UiRectLayout barSpec;
    barSpec.size = {400.0f, 24.0f};
    dk::Image* bar = dk::CreateImage(canvas, "RotBar", "", barSpec);
    bar->color = {1.0f, 0.0f, 1.0f, 1.0f};
    dk::UiRectLayout tipSpec;
    tipSpec.anchoredPosition = {170.0f, 0.0f};
    tipSpec.size = {40.0f, 40.0f};
    dk::Image* tip = dk::CreateImage(&bar->gameObject(), "RotTip", "", tipSpec);
    tip->color = {0.0f, 1.0f, 1.0f, 1.0f};
    // A long line of text whose pivot is its left end, low on the screen.
    dk::UiRectLayout lineSpec;
    lineSpec.anchoredPosition = {-200.0f, -400.0f};
    lineSpec.size = {400.0f, 40.0f};
    lineSpec.pivot = {0.0f, 0.5f};
    dk::Text* line = dk::CreateText(canvas, "RotLine", "IIIIIIIIIIIIIIIIIIII", 36, lineSpec);
    line->color = {1.0f, 1.0f, 0.0f, 1.0f};
    line->alignment = dk::TextAnchor::MiddleLeft;
    Frames(2);

    const glm::ivec3 magenta{255, 0, 255}, cyan{0, 255, 255}, yellow{255, 255, 0};
    const dk::Rect barRect = bar->gameObject().GetComponent<dk::RectTransform>()->ScreenRect();
    const dk::Rect lineRect = line->gameObject().GetComponent<dk::RectTransform>()->ScreenRect();
    const glm::vec2 pivot = barRect.Center();
    const float reach = barRect.Width() * 0.35f;     // well inside the bar, off the tip
    const float tipReach = barRect.Width() * 0.425f; // the tip's centre (170 of 200)
    const glm::vec2 lineStart{lineRect.min.x, lineRect.Center().y};
    const float lineLength = lineRect.Width();
    auto square = [](const glm::vec2& centre, float half) { return dk::Rect{centre - half, centre + half}; };

    const dk::DecodedImage upright = Shot("rotation_upright.png");
    EXPECT_EQ(PixelAt(upright, pivot + glm::vec2(reach, 0.0f)), magenta);
    EXPECT_EQ(PixelAt(upright, pivot + glm::vec2(tipReach, 0.0f)), cyan);
    EXPECT_GT(PixelsOfColour(upright, yellow, dk::Rect{lineStart - glm::vec2(0.0f, 20.0f),
                                                       lineStart + glm::vec2(lineLength * 0.5f, 20.0f)}),
              100u);

    // A quarter turn counter-clockwise: the bar stands upright, its tip on top; the text climbs up
    // from its left end.
    bar->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    line->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Frames(1);
    const dk::DecodedImage turned = Shot("rotation_quarter.png");
    EXPECT_EQ(PixelAt(turned, pivot + glm::vec2(0.0f, reach)), magenta);
    EXPECT_EQ(PixelAt(turned, pivot + glm::vec2(0.0f, -reach)), magenta);
    EXPECT_EQ(PixelAt(turned, pivot + glm::vec2(0.0f, tipReach)), cyan);
    EXPECT_EQ(PixelsOfColour(turned, magenta, square(pivot + glm::vec2(reach, 0.0f), 4.0f)), 0u);
    EXPECT_EQ(PixelsOfColour(turned, cyan, square(pivot + glm::vec2(tipReach, 0.0f), 4.0f)), 0u);
    EXPECT_GT(PixelsOfColour(turned, yellow, dk::Rect{lineStart - glm::vec2(20.0f, 0.0f),
                                                      lineStart + glm::vec2(20.0f, lineLength * 0.5f)}),
              100u);
    EXPECT_EQ(PixelsOfColour(turned, yellow, dk::Rect{lineStart + glm::vec2(lineLength * 0.25f, -20.0f),
                                                      lineStart + glm::vec2(lineLength, 20.0f)}),
              0u);

    // The child turns on its own about its centre as well, on top of its parent's turn: a tip turned
    // by 45 degrees more is a diamond, with its corners straight above and beside its centre.
    tip->transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    bar->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f}); // clockwise: the tip below
    Frames(1);
    const dk::DecodedImage diamond = Shot("rotation_child.png");
    const glm::vec2 tipCentre = pivot + glm::vec2(0.0f, -tipReach);
    const float tipHalf = tip->gameObject().GetComponent<dk::RectTransform>()->ScreenRect().Width() * 0.5f;
    EXPECT_EQ(PixelAt(diamond, tipCentre), cyan);
    EXPECT_EQ(PixelAt(diamond, tipCentre + glm::vec2(tipHalf * 1.3f, 0.0f)), cyan); // a corner
    EXPECT_NE(PixelAt(diamond, tipCentre + glm::vec2(tipHalf * 0.9f, tipHalf * 0.9f)), cyan); // a cut edge
}

TEST_F(DesktopWindow, MouseFingerClicksAButtonOnce) {
    dk::GameObject* button = game->engine().Find("SampleButton");
    ASSERT_NE(button, nullptr);
    const glm::vec2 centre = button->GetComponent<dk::RectTransform>()->ScreenRect().Center();
    // Down and up inside one frame still make one press and one release.
    Finger(SDL_FINGERDOWN, centre);
    Finger(SDL_FINGERUP, centre);
    Frames(3);
    EXPECT_EQ(game->engine().Find("ClickCount")->GetComponent<dk::Text>()->text, "1");
    // A press that moves off the button before release clicks nothing.
    Finger(SDL_FINGERDOWN, centre);
    Frames(1);
    Finger(SDL_FINGERMOTION, centre + glm::vec2(0.0f, 300.0f));
    Frames(1);
    Finger(SDL_FINGERUP, centre + glm::vec2(0.0f, 300.0f));
    Frames(2);
    EXPECT_EQ(game->engine().Find("ClickCount")->GetComponent<dk::Text>()->text, "1");
}

TEST_F(DesktopWindow, FingerPositionsArePixelsFromTheBottomLeftAndClamped) {
    const glm::ivec2 size = game->window().DrawableSize();
    Finger(SDL_FINGERDOWN, {100.0f, 200.0f});
    Frames(1);
    ASSERT_EQ(game->engine().input().TouchCount(), 1);
    EXPECT_EQ(game->engine().input().GetTouch(0).phase, dk::TouchPhase::Began);
    EXPECT_NEAR(game->engine().input().GetTouch(0).position.x, 100.0f, 1.0f);
    EXPECT_NEAR(game->engine().input().GetTouch(0).position.y, 200.0f, 1.0f);
    // SDL reports fingers outside the window with fractions beyond 0..1.
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    e.tfinger.x = 1.4f;
    e.tfinger.y = -0.3f;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_EQ(game->engine().input().GetTouch(0).phase, dk::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(game->engine().input().GetTouch(0).position.x, static_cast<float>(size.x));
    EXPECT_FLOAT_EQ(game->engine().input().GetTouch(0).position.y, static_cast<float>(size.y));
    // A second finger while the first is down is not the touch.
    SDL_Event second{};
    second.type = SDL_FINGERDOWN;
    second.tfinger.touchId = 7;
    second.tfinger.fingerId = 3;
    second.tfinger.x = 0.1f;
    second.tfinger.y = 0.1f;
    SDL_PushEvent(&second);
    Frames(1);
    EXPECT_FLOAT_EQ(game->engine().input().GetTouch(0).position.x, static_cast<float>(size.x));
}

TEST_F(DesktopWindow, EscapeIsTheBackKey) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_TRUE(game->engine().input().BackPressed());
    Frames(1);
    EXPECT_FALSE(game->engine().input().BackPressed());
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_TRUE(game->engine().input().BackPressed());
}

TEST_F(DesktopWindow, ResizingReachesTheEngineScreen) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 360, 760);
    for (int i = 0; i < 30 && game->engine().screen().width != game->window().DrawableSize().x; ++i)
        Frames(1);
    Frames(5);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    EXPECT_EQ(game->engine().screen().width, w);
    EXPECT_EQ(game->engine().screen().height, h);
    EXPECT_EQ(w, 360);
    const dk::DecodedImage image = Shot("sample_resized.png");
    EXPECT_EQ(image.width, w);
    EXPECT_GT(DistinctColours(image), 200u);
}

TEST_F(DesktopWindow, TextsAreRasterisedOnceNotEveryFrame) {
    Frames(5);
    const long long before = game->renderer().texts().Rasterised();
    Frames(60);
    EXPECT_EQ(game->renderer().texts().Rasterised(), before);
    // A changed text is rasterised once more, then drawn from the cache again.
    game->engine().Find("ScoreText")->GetComponent<dk::Text>()->text = "SCORE 0456";
    Frames(30);
    EXPECT_EQ(game->renderer().texts().Rasterised(), before + 1);
}

TEST(DesktopAudio, MixerPlaysLoopsMutesAndStops) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    dk::Log log;
    auto mixer = dk::SdlMixerBackend::Open(log);
    ASSERT_NE(mixer, nullptr) << "the dummy audio driver opens";
    dk::Resources resources(std::string(DUNKAVOR_SOURCE_DIR) + "/assets", log);
    auto tune = resources.LoadClip("Audio/t1");
    auto click = resources.LoadClip("Audio/1");
    const dk::VoiceId music = mixer->Play(tune, {1.0f, true, false});
    const dk::VoiceId effect = mixer->Play(click, {1.0f, false, false});
    ASSERT_NE(music, 0u);
    ASSERT_NE(effect, 0u);
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->SetMute(music, true);
    EXPECT_TRUE(mixer->IsPlaying(music)) << "muted music runs on";
    SDL_Delay(400); // the click (0.05 s) is over; the loop goes on
    EXPECT_FALSE(mixer->IsPlaying(effect));
    EXPECT_TRUE(mixer->IsPlaying(music));
    // A lost device: reopening brings the music back, the finished click stays gone.
    mixer->Reopen();
    EXPECT_TRUE(mixer->DeviceOpen());
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->Stop(music);
    EXPECT_FALSE(mixer->IsPlaying(music));
    EXPECT_EQ(mixer->Play(resources.LoadClip("Audio/no_such_clip"), {}), 0u);
}

TEST(DesktopAudio, NoDeviceFallsBackToTheNullBackendQuietly) {
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    dk::Log log;
    EXPECT_EQ(dk::SdlMixerBackend::Open(log), nullptr);
    EXPECT_TRUE(log.Contains("no output device"));
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
