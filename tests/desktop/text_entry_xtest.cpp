// The keyboard in a real window reaching a text entry: typed text, Backspace held down (its repeats
// count), Enter; without player input (a script run) nothing is typed.
#include "app/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "platform/ui/TextField.h"
#include "tests/desktop/sample/SampleScene.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// SDL copies the event into its queue, so a local one is enough. The event starts zeroed and the
// copy stops one byte short of the buffer, which keeps the text terminated; a longer text is cut
// by bytes, possibly inside a UTF-8 character.
void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

// Only the scancode and the repeat flag are filled in, so the field must be reached by scancode,
// without a key symbol or a key-up event.
void PushKey(SDL_Scancode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

TEST(DesktopTextEntry, TypedTextBackspaceAndEnterReachTheField) {
    if (std::getenv("DUNKAVOR_NO_DISPLAY"))
        GTEST_SKIP() << "DUNKAVOR_NO_DISPLAY is set: no X server for window tests";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dunkavor_text_entry_" + std::to_string(::getpid()));
    app::DesktopOptions options;
    options.dataDir = (dir / "data").string();
    options.cacheDir = (dir / "cache").string();
    {
        app::DesktopGame game(options);
        sample::RegisterSampleScene(game.engine());
        game.engine().LoadScene(sample::kSampleScene);
        game.Frame(1.0f / 60.0f, true);
        auto* field = game.engine().CreateObject("NameField")->AddComponent<dk::TextField>();
        field->maxChars = 8;
        int submitted = 0;
        field->AddSubmitListener([&] { ++submitted; });
        game.Frame(1.0f / 60.0f, true);

        // The queue keeps its order, and the result depends on it: "Zoé!" loses "!" to the first
        // Backspace and the whole "é", not one of its bytes, to the repeat, then "ë" makes "Zoë".
        PushText("Zoé");
        PushText("!");
        PushKey(SDL_SCANCODE_BACKSPACE);
        PushKey(SDL_SCANCODE_BACKSPACE, true); // held: the repeat removes one more
        PushText("ë");
        game.Frame(1.0f / 60.0f, true);
        game.Frame(1.0f / 60.0f, true);
        EXPECT_EQ(field->Value(), "Zoë");
        EXPECT_EQ(submitted, 0);

        // Both Enter keys submit, once each, and the check further down shows that submitting
        // leaves the value in place.
        PushKey(SDL_SCANCODE_RETURN);
        PushKey(SDL_SCANCODE_KP_ENTER);
        game.Frame(1.0f / 60.0f, true);
        game.Frame(1.0f / 60.0f, true);
        EXPECT_EQ(submitted, 2);

        // "Zoëxyz" would be six characters, within the limit of eight, so the limit cannot be what
        // keeps these letters out.
        PushText("xyz");
        game.Frame(1.0f / 60.0f, false); // a script's frame: the window's keyboard is not read
        game.Frame(1.0f / 60.0f, false);
        EXPECT_EQ(field->Value(), "Zoë");
    }
    std::filesystem::remove_all(dir);
}

} // namespace
