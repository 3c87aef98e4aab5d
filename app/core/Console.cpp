/*
 * Runs a script against the engine, one command a line. RunScript cuts a line into words, finds
 * the command in the table, checks the number of arguments and calls its body, which acts on the
 * engine or prints name=value text to run.out. A body that fails returns false with a reason, and
 * that ends the script. Commands that let time pass do so through RunFrames, which stops once the
 * script or the game wants to quit. ConsoleRun carries what outlives a single command: the frame
 * time, the quit flags, the sounds already reported and optional hooks.
 */
#include "app/core/Console.h"

#include "app/core/RunRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTree.h"
#include "services/SoundManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>

namespace app {

namespace {

using Args = std::vector<std::string>;

// Words of a script line; a word starting with "#" begins a comment.
Args Words(const std::string& line) {
    Args words;
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        // The # is tested at the start of a word, so "click A#1" keeps its # while "frames 5 #
        // wait" gives the two words frames and 5.
        if (i >= line.size() || line[i] == '#')
            break;
        const size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Names and texts may hold spaces: the words from `from` on, joined by one space.
std::string Joined(const Args& args, size_t from = 0) {
    // With `from` at the end of the list the result is empty, which is what "call TYPE OPERATION"
    // passes on as its argument.
    std::string text;
    for (size_t i = from; i < args.size(); ++i)
        text += (i > from ? " " : "") + args[i];
    return text;
}

// True when the whole text is one number in T's range: "12x", "+5", an empty text and an overflow
// are refused. After "12x" `value` already holds 12, so use it on success alone.
template <class T> bool ReadNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end;
}

// `what` opens the error sentence, so it reads as its subject: "the frame count must be a number,
// not abc".
template <class T> bool ReadArg(const std::string& text, const char* what, T& value, std::string& error) {
    if (ReadNumber(text, value))
        return true;
    error = std::string(what) + " must be a number, not " + text;
    return false;
}

// The largest float has 39 digits before the point, so it fits with three decimals; a longer
// double is cut at 63 characters instead of overrunning the buffer.
std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// One line per value: line breaks inside a text are written as \n.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// The object a reading command names: the first active one, else the first inactive one.
dk::GameObject* FindAny(dk::Engine& engine, const std::string& name, std::string& error) {
    dk::GameObject* object = engine.Find(name);
    if (!object)
        object = engine.FindIncludingInactive(name);
    if (!object)
        error = "no object named " + name;
    return object;
}

// The component on the object itself, else the first one below it (a button's label, say).
template <class T> T* OnOrBelow(dk::GameObject& object) {
    if (T* own = object.GetComponent<T>())
        return own;
    return object.GetComponentInChildren<T>(true);
}

// --- time and scenes --------------------------------------------------------------------------------

bool Scene(ConsoleRun& run, const Args& args, std::string& error) {
    dk::Engine& engine = run.engine;
    if (args.empty()) {
        run.out << "scene=" << engine.ActiveScene() << '\n';
        return true;
    }
    int index = 0;
    if (!ReadArg(args[0], "the build index", index, error))
        return false;
    if (!engine.HasScene(index)) {
        error = "no scene with build index " + args[0];
        return false;
    }
    // The load count is compared, not the active scene, because reloading the current scene leaves
    // the index as it was.
    const long long loadsBefore = engine.SceneLoadCount();
    engine.LoadScene(index);
    // Written down as "load N" before the frame that carries the load out, so the record keeps the
    // order of events.
    RecordAction(engine, "load " + args[0]);
    RunFrames(run, 1); // the load happens at the end of this frame
    if (engine.SceneLoadCount() == loadsBefore) {
        error = "scene " + args[0] + " did not load";
        return false;
    }
    return true;
}

// load N: asks for scene N without running a frame (it loads at the end of the next one).
bool Load(ConsoleRun& run, const Args& args, std::string& error) {
    int index = 0;
    // RunScript has checked the argument count against the table before it calls a body, so
    // args[0] is there.
    if (!ReadArg(args[0], "the build index", index, error))
        return false;
    if (!run.engine.HasScene(index)) {
        error = "no scene with build index " + args[0];
        return false;
    }
    run.engine.LoadScene(index);
    return true;
}

bool Frames(ConsoleRun& run, const Args& args, std::string& error) {
    int count = 0;
    if (!ReadArg(args[0], "the frame count", count, error))
        return false;
    if (count < 0) {
        error = "the frame count must not be negative";
        return false;
    }
    float seconds = run.frameSeconds;
    if (args.size() > 1) {
        if (!ReadArg(args[1], "the frame time", seconds, error))
            return false;
        // Phrased as a negated range so that "nan", which from_chars reads as a float, fails the
        // comparisons and is refused. Both ends are allowed; 0 gives frames in which no time
        // passes.
        if (!(seconds >= 0.0f && seconds <= 1.0f)) {
            error = "the frame time must be from 0 to 1 second";
            return false;
        }
    }
    RunFrames(run, count, seconds);
    return true;
}

bool Seconds(ConsoleRun& run, const Args& args, std::string& error) {
    float seconds = 0.0f;
    if (!ReadArg(args[0], "the time", seconds, error))
        return false;
    // The negated test refuses NaN too. The upper limit bounds the frame count below: a whole day
    // at 1/60 s is 5,184,000 frames, which an int holds easily.
    if (!(seconds >= 0.0f) || seconds > 24 * 3600.0f) {
        error = "the time must be from 0 to 86400 seconds";
        return false;
    }
    // Frames of the fixed frame time until that much real time has passed; a hair of tolerance keeps
    // 0.5 s at 1/60 s frames at 30 frames despite rounding.
    const double frames = static_cast<double>(seconds) / run.frameSeconds;
    // A part frame is rounded up: 0.51 s at 1/60 s is 30.6 and gives 31 frames. For 0 s the
    // ceiling of -0.0001 is 0, so no frame runs.
    RunFrames(run, static_cast<int>(std::ceil(frames - 1e-4)));
    return true;
}

bool ShowTime(ConsoleRun& run, const Args&, std::string&) {
    const dk::Time& time = run.engine.time();
    run.out << "time=" << Fixed(time.time, 3) << " timeScale=" << Fixed(time.timeScale, 3)
            << " frame=" << time.frameCount << " unscaledTime=" << Fixed(time.unscaledTime, 3) << '\n';
    return true;
}

bool SetClock(ConsoleRun& run, const Args& args, std::string& error) {
    if (args.empty()) {
        run.out << "clock=" << run.engine.clock().Now().ToString() << '\n';
        return true;
    }
    dk::DateTime when;
    // The date and the time arrive as two words and have to be put together again for the parser.
    if (!dk::DateTime::Parse(Joined(args), when)) {
        error = "the clock wants YYYY-MM-DD HH:MM:SS, a real date, not " + Joined(args);
        return false;
    }
    run.engine.clock().Set(when);
    return true;
}

bool Seed(ConsoleRun& run, const Args& args, std::string& error) {
    uint32_t seed = 0;
    // ReadNumber is called directly so that the message can name the range. An unsigned type takes
    // no minus sign, so -1 is refused, and 4294967296 is out of range.
    if (!ReadNumber(args[0], seed)) {
        error = "the seed must be a whole number from 0 to 4294967295, not " + args[0];
        return false;
    }
    run.engine.random().Seed(seed);
    return true;
}

bool Quit(ConsoleRun& run, const Args&, std::string&) {
    // RunScript tests this flag before it asks QuitAsked, so a script's own quit prints no
    // quit_requested line.
    run.quit = true;
    return true;
}

// resize WxH: the screen size from the next frame on, as a window resize gives it.
bool Resize(ConsoleRun& run, const Args& args, std::string& error) {
    const std::string& text = args[0];
    const size_t x = text.find('x');
    int width = 0;
    int height = 0;
    constexpr int kMaxSide = 16384;
    // The text is split at the first x and both halves must be whole numbers: "800x600" passes,
    // "800x" has an empty half and "800x600x2" leaves "600x2", so both are refused.
    if (x == std::string::npos || !ReadNumber(text.substr(0, x), width) ||
        !ReadNumber(text.substr(x + 1), height) || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        error = "resize wants WIDTHxHEIGHT in pixels from 1 to 16384, not " + text;
        return false;
    }
    // When a host supplies the hook, it does the resizing and reports its own failure; otherwise
    // the new size goes straight into the engine's screen.
    if (run.resize)
        return run.resize(width, height, error);
    run.engine.screen().width = width;
    run.engine.screen().height = height;
    return true;
}

bool EventSystem(ConsoleRun& run, const Args&, std::string&) {
    dk::UiEventSystem::Install(run.engine);
    return true;
}

// --- acting on the scene ----------------------------------------------------------------------------

bool Click(ConsoleRun& run, const Args& args, std::string& error) {
    // The checks go from the object to its button and then to the button's state, so the script is
    // told the first thing that stands in the way. Click() may still refuse after all of them.
    const std::string name = Joined(args);
    dk::GameObject* object = run.engine.Find(name);
    if (!object) {
        // Find has missed the name, so a hit in the wider search means that the object exists but
        // is inactive.
        error = run.engine.FindIncludingInactive(name) ? name + " is inactive" : "no object named " + name;
        return false;
    }
    dk::Button* button = object->GetComponent<dk::Button>();
    if (!button) {
        error = name + " has no button";
        return false;
    }
    if (!button->IsActiveAndEnabled()) {
        error = "the button of " + name + " is disabled";
        return false;
    }
    if (!button->IsInteractable()) {
        error = "the button of " + name + " is not interactable";
        return false;
    }
    if (!button->Click()) {
        error = "the button of " + name + " did not take the click";
        return false;
    }
    return true;
}

bool Call(ConsoleRun& run, const Args& args, std::string& error) {
    // Everything after the operation is one argument, spaces included. The reason for a failure is
    // filled in through the pointer; if it stays empty, RunScript prints "call failed".
    return run.engine.operations().CallOnType(run.engine, args[0], args[1], Joined(args, 2), &error);
}

struct PhaseName {
    const char* name;
    dk::TouchPhase phase;
};
// Both spellings of cancelled lead to the same phase. "none" is not in the list because it clears
// the touch instead of setting a phase, and Touch deals with it first.
constexpr PhaseName kPhases[] = {{"began", dk::TouchPhase::Began},
                                 {"moved", dk::TouchPhase::Moved},
                                 {"stationary", dk::TouchPhase::Stationary},
                                 {"ended", dk::TouchPhase::Ended},
                                 {"cancelled", dk::TouchPhase::Canceled},
                                 {"canceled", dk::TouchPhase::Canceled}};

bool ReadPoint(const std::string& x, const std::string& y, glm::vec2& point, std::string& error) {
    // Reading stops at the first bad coordinate, so when both are wrong the error names x.
    return ReadArg(x, "x", point.x, error) && ReadArg(y, "y", point.y, error);
}

bool Touch(ConsoleRun& run, const Args& args, std::string& error) {
    if (args[0] == "none") {
        // A point after none is accepted and ignored, but a lone x is not.
        if (args.size() != 1 && args.size() != 3) {
            error = "usage: touch none";
            return false;
        }
        run.engine.input().ClearTouch();
        return true;
    }
    const PhaseName* found = nullptr;
    for (const PhaseName& p : kPhases)
        if (args[0] == p.name)
            found = &p;
    if (!found) {
        error = "unknown touch phase " + args[0] + " (began, moved, stationary, ended, cancelled, none)";
        return false;
    }
    // The table lets one to three words through because none may stand alone, so the phases have
    // to insist on their point here.
    if (args.size() != 3) {
        error = "usage: touch PHASE X Y";
        return false;
    }
    glm::vec2 point;
    if (!ReadPoint(args[1], args[2], point, error))
        return false;
    // No frame runs here; the game meets this touch when a later command runs one.
    run.engine.input().SetTouch(found->phase, point);
    return true;
}

// Press at the start point for one frame, move in equal steps over FRAMES frames (the last step
// reaching the end point), release there for one frame.
bool Flick(ConsoleRun& run, const Args& args, std::string& error) {
    glm::vec2 from;
    glm::vec2 to;
    int frames = 0;
    if (!ReadPoint(args[0], args[1], from, error) || !ReadPoint(args[2], args[3], to, error) ||
        !ReadArg(args[4], "the frame count", frames, error))
        return false;
    // At least one move is needed: the step below divides by the count, and the last move is the
    // one that reaches the end point.
    if (frames < 1 || frames > 100000) {
        error = "a flick takes from 1 to 100000 frames";
        return false;
    }
    dk::Input& input = run.engine.input();
    input.SetTouch(dk::TouchPhase::Began, from);
    // Each phase gets a frame of its own, so the game can see the press before the first move
    // takes its place.
    RunFrames(run, 1);
    for (int i = 1; i <= frames; ++i) {
        // From y=100 to y=400 in 3 frames the moves are at about 200, 300 and 400. With the press
        // and the release that makes five frames in all.
        input.SetTouch(dk::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / frames));
        RunFrames(run, 1);
    }
    input.SetTouch(dk::TouchPhase::Ended, to);
    RunFrames(run, 1);
    return true;
}

bool Key(ConsoleRun& run, const Args& args, std::string& error) {
    if (args[0] != "back") {
        error = "unknown key " + args[0] + " (only back)";
        return false;
    }
    run.engine.input().PressBack();
    return true;
}

bool Screenshot(ConsoleRun& run, const Args& args, std::string& error) {
    // The hook is empty when there is no window, which is an error for the script and not a silent
    // skip.
    if (!run.screenshot) {
        error = "no window to take a screenshot from (headless run)";
        return false;
    }
    return run.screenshot(Joined(args), error);
}

// --- reading the scene ------------------------------------------------------------------------------

bool Active(ConsoleRun& run, const Args& args, std::string&) {
    const std::string name = Joined(args);
    // A missing object is an answer here and not an error, so a script can ask about one without
    // being ended by it.
    const char* state = run.engine.Find(name) ? "true" : run.engine.FindIncludingInactive(name) ? "false" : "missing";
    run.out << name << " active=" << state << '\n';
    return true;
}

bool ShowText(ConsoleRun& run, const Args& args, std::string& error) {
    const std::string name = Joined(args);
    dk::GameObject* object = FindAny(run.engine, name, error);
    if (!object)
        return false;
    const dk::Text* text = OnOrBelow<dk::Text>(*object);
    if (!text) {
        error = name + " has no text";
        return false;
    }
    run.out << name << " text=" << OneLine(text->text) << '\n';
    return true;
}

bool ShowImage(ConsoleRun& run, const Args& args, std::string& error) {
    const std::string name = Joined(args);
    dk::GameObject* object = FindAny(run.engine, name, error);
    if (!object)
        return false;
    const dk::Image* image = OnOrBelow<dk::Image>(*object);
    if (!image) {
        error = name + " has no image";
        return false;
    }
    run.out << name << " image=" << image->SpritePath() << '\n';
    return true;
}

bool Where(ConsoleRun& run, const Args& args, std::string& error) {
    const std::string name = Joined(args);
    dk::GameObject* object = FindAny(run.engine, name, error);
    if (!object)
        return false;
    const glm::vec3 world = object->transform().Position();
    run.out << name << " world=" << Fixed(world.x, 3) << ',' << Fixed(world.y, 3) << ',' << Fixed(world.z, 3);
    const dk::Camera* camera = dk::Camera::Main(run.engine);
    // Without a main camera the world position is still worth having, so the command succeeds and
    // says that there is no screen point.
    if (!camera) {
        run.out << " screen=none\n";
        return true;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // A depth of zero or less puts the point on or behind the camera's plane, where x and y name
    // no visible pixel, so a word is printed in their place.
    if (screen.z <= 0.0f)
        run.out << " screen=behind\n";
    else
        run.out << " screen=" << Fixed(screen.x, 1) << ',' << Fixed(screen.y, 1) << '\n';
    return true;
}

// --- what a player sees and hears ------------------------------------------------------------------

std::string Vec3Text(const glm::vec3& v) {
    return Fixed(v.x, 3) + ',' + Fixed(v.y, 3) + ',' + Fixed(v.z, 3);
}

std::string ColourText(const glm::vec4& colour) {
    // Starts with a space because it is appended to a line that already has fields.
    return " colour=" + Fixed(colour.r, 3) + ',' + Fixed(colour.g, 3) + ',' + Fixed(colour.b, 3) +
           " alpha=" + Fixed(colour.a, 3);
}

// sounds: the plays since the previous "sounds", then the music player's tune.
bool Sounds(ConsoleRun& run, const Args&, std::string& error) {
    dk::NullAudioBackend* audio = dk::NullAudioOf(run.engine);
    if (!audio) {
        error = "the audio backend does not record its plays (a sound device is in use)";
        return false;
    }
    // The mark goes in twice, as the point to start after and as the place for the new one, so the
    // next "sounds" begins where this one ended.
    for (const dk::AudioPlayRecord& play : audio->PlaysAfter(run.soundsSeen, run.soundsSeen))
        run.out << "sound=" << play.clipPath << " source=" << play.source
                << " volume=" << Fixed(play.volume, 2) << " loop=" << (play.loop ? "true" : "false") << '\n';
    const SoundManager* music = run.engine.RegisteredSingleton<SoundManager>();
    const dk::AudioSource* source = music ? music->_audioSource : nullptr;
    // A muted player that is still playing counts as music and shows mute=true; no manager, no
    // source and a stopped source all give music=none.
    if (source && source->IsPlaying())
        run.out << "music=" << source->ClipPath() << " mute=" << (source->IsMuted() ? "true" : "false")
                << '\n';
    else
        run.out << "music=none\n";
    return true;
}

// The draw item the UI walk gives the object's own graphic, when it is drawn.
std::optional<dk::UiDrawItem> DrawnItem(dk::Engine& engine, const dk::GameObject& object) {
    std::optional<dk::UiDrawItem> found;
    dk::VisitUi(engine, [&](const dk::UiDrawItem& item) {
        // The walk cannot be left early, so `found` guards the first match from later ones. The
        // item is copied and can be used after the walk; no match leaves the result empty.
        if (!found && item.graphic && &item.graphic->gameObject() == &object)
            found = item;
    });
    return found;
}

// inspect NAME: what the renderer uses for the object, in one line.
bool Inspect(ConsoleRun& run, const Args& args, std::string& error) {
    const std::string name = Joined(args);
    dk::GameObject* object = FindAny(run.engine, name, error);
    if (!object)
        return false;
    std::ostream& out = run.out;
    // These fields are common to all kinds of object. Each way out below has to finish the line
    // itself.
    out << name << " active=" << (object->ActiveInHierarchy() ? "true" : "false")
        << " world=" << Vec3Text(object->transform().Position())
        << " scale=" << Vec3Text(object->transform().LossyScale());
    const dk::Graphic* graphic = object->GetComponent<dk::Graphic>();
    // An object with both a mesh and a UI graphic is described as UI, so the mesh branch is taken
    // when there is no graphic.
    if (const dk::MeshRenderer* mesh = object->GetComponent<dk::MeshRenderer>(); mesh && !graphic) {
        out << " texture=" << (mesh->texture.empty() ? "none" : mesh->texture) << ColourText(mesh->color)
            << " visible=" << (mesh->visible ? "true" : "false") << '\n';
        return true;
    }
    // A bare RectTransform has no graphic but still has a place on the screen, so it goes on to
    // the rect below.
    if (!graphic && !object->GetComponent<dk::RectTransform>()) {
        out << " look=none\n";
        return true;
    }
    const std::optional<dk::UiDrawItem> drawn = DrawnItem(run.engine, *object);
    // The casts here and for the font give null for a null graphic, so a bare RectTransform passes
    // through them without a check of its own.
    if (const auto* image = dynamic_cast<const dk::Image*>(graphic)) {
        const std::string path = image->SpritePath();
        out << " picture=" << (path.empty() ? "none" : path);
    }
    if (graphic)
        out << ColourText(drawn ? drawn->color : graphic->TintedColor());
    // The rect the walk reports is preferred; an object that is not drawn gets one computed from
    // its placement. It is printed as corner and size: from 10,20 to 110,70 comes out as
    // 10.0,20.0,100.0,50.0.
    const dk::Rect rect = drawn ? drawn->screenRect : dk::ComputePlacement(*object).ScreenRect();
    out << " rect=" << Fixed(rect.min.x, 1) << ',' << Fixed(rect.min.y, 1) << ',' << Fixed(rect.Width(), 1)
        << ',' << Fixed(rect.Height(), 1) << " drawn=" << (drawn ? "true" : "false");
    if (const auto* text = dynamic_cast<const dk::Text*>(graphic))
        out << " font=" << text->fontSize;
    // The same two states that "click" demands of a button before it presses it.
    if (const dk::Button* button = object->GetComponent<dk::Button>())
        out << " interactable="
            << (button->IsActiveAndEnabled() && button->IsInteractable() ? "true" : "false");
    out << '\n';
    return true;
}

bool Help(ConsoleRun& run, const Args&, std::string&) {
    // RunScript sets this pointer before the first line runs; without a table there is nothing to
    // print.
    if (run.commands)
        for (const auto& [name, command] : run.commands->All())
            run.out << name << '=' << command.usage << '\n';
    return true;
}

} // namespace

namespace {
// The game asked to quit (the quit popup, a refusal at start-up): the script ends there.
bool QuitAsked(ConsoleRun& run) {
    if (!run.engine.app().QuitRequested())
        return false;
    // RunFrames and RunScript both ask, often several times for one request, so this flag keeps
    // the line from being printed twice.
    if (!run.quitReported)
        run.out << "quit_requested=true\n";
    run.quitReported = true;
    run.quit = true;
    return true;
}
} // namespace

void RunFrames(ConsoleRun& run, int count) {
    RunFrames(run, count, run.frameSeconds);
}

void RunFrames(ConsoleRun& run, int count, float seconds) {
    // The quit test comes before each frame: a request made in frame 3 of 10 leaves the other
    // seven unrun. A count of zero or less runs none.
    for (int i = 0; i < count && !run.quit && !QuitAsked(run); ++i) {
        // The hook replaces the engine's own call, so whoever sets it has to run the engine's
        // frame inside it.
        if (run.frame)
            run.frame(seconds);
        else
            run.engine.Frame(seconds);
    }
    // When the count runs out the loop ends without looking at its last frame. Asking once more
    // sets run.quit before the calling command goes on, so a flick runs no further frames.
    QuitAsked(run);
}

// An entry gives the usage text, the body, the fewest and most arguments, and whether RunScript
// records the command. Bodies index their arguments unchecked, so the minimum must cover what they
// read: Flick reads args[4] and needs 5.
void AddEngineCommands(CommandTable& table) {
    table.Add("scene", {"scene [N]  (loads scene N and runs until it is loaded; alone prints scene=N)", Scene, 0, 1});
    table.Add("frames",
              {"frames N [SECONDS]  (N frames of the run's frame time, or of SECONDS each)", Frames, 1, 2});
    table.Add("load",
              {"load N  (asks for scene N; it loads at the end of the next frame)", Load, 1, 1, true});
    table.Add("resize", {"resize WxH  (the screen size in pixels from the next frame on, as a window resize)",
                         Resize, 1, 1});
    table.Add("eventsystem",
              {"eventsystem  (touches click the buttons under them from now on, as in the window)",
               EventSystem, 0, 0, true});
    table.Add("seconds", {"seconds T  (frames until T seconds of real time passed)", Seconds, 1, 1});
    table.Add("time", {"time  (prints time, timeScale, frame, unscaledTime)", ShowTime, 0, 0});
    table.Add("clock",
              {"clock [YYYY-MM-DD HH:MM:SS]  (sets the local clock; alone prints it)", SetClock, 0, 2, true});
    table.Add("seed", {"seed N", Seed, 1, 1, true});
    table.Add("quit",
              {"quit  (ends the script; the game's own quit requests print quit_requested=true and end "
               "it too)",
               Quit, 0, 0});
    // A maximum of -1 means no limit, because the name may be several words that Click joins
    // again.
    table.Add("click", {"click NAME", Click, 1, -1, true});
    table.Add("call", {"call TYPE OPERATION [ARG]", Call, 2, -1, true});
    table.Add("touch", {"touch began|moved|stationary|ended|cancelled X Y, or touch none", Touch, 1, 3});
    table.Add("flick", {"flick X1 Y1 X2 Y2 FRAMES", Flick, 5, 5});
    table.Add("key", {"key back", Key, 1, 1});
    table.Add("screenshot", {"screenshot FILE  (with a window only)", Screenshot, 1});
    table.Add("active", {"active NAME  (prints NAME active=true|false|missing)", Active, 1});
    table.Add("text", {"text NAME  (prints NAME text=...)", ShowText, 1});
    table.Add("image", {"image NAME  (prints NAME image=PATH)", ShowImage, 1});
    table.Add("where", {"where NAME  (prints NAME world=X,Y,Z screen=X,Y)", Where, 1});
    table.Add("help", {"help  (prints every command with its usage)", Help, 0, 0});
}

void AddLookCommands(CommandTable& table) {
    table.Add("sounds",
              {"sounds  (prints sound=CLIP source=OBJECT volume=V loop=true|false for each clip started "
               "since the previous sounds, then music=CLIP mute=true|false or music=none)",
               Sounds, 0, 0});
    table.Add("inspect",
              {"inspect NAME  (prints what the renderer uses: active, world, scale, picture or texture, "
               "colour, alpha; for UI the screen rect, font size and interactable)",
               Inspect, 1});
}

CommandTable MakeCommandTable() {
    CommandTable table;
    AddEngineCommands(table);
    AddStateCommands(table);
    AddHostCommands(table);
    AddLookCommands(table);
    return table;
}

// Returns 0 when the script reaches its end or quits and 2 at the first line that fails. What the
// lines before it did stays done.
int RunScript(ConsoleRun& run, std::istream& script, std::ostream& err, const CommandTable& table) {
    // The pointer is still set after the return, so the table has to live as long as anything uses
    // run.commands.
    run.commands = &table;
    int lineNumber = 0;
    for (std::string line; std::getline(script, line);) {
        // Blank and comment lines are counted as well, so the number in an error matches the line
        // in the script.
        ++lineNumber;
        Args words = Words(line);
        if (words.empty())
            continue;
        // A copy, because the erase below moves the arguments down over the first word.
        const std::string name = words.front();
        words.erase(words.begin());
        const ConsoleCommand* command = table.Find(name);
        const int given = static_cast<int>(words.size());
        std::string error;
        bool ok = false;
        if (!command) {
            error = "unknown command " + name;
        } else if (given < command->minArgs || (command->maxArgs >= 0 && given > command->maxArgs)) {
            error = "usage: " + command->usage;
        } else {
            // An exception from a body becomes an ordinary failed line, reported with its number,
            // instead of ending the program.
            try {
                ok = command->body(run, words, error);
            } catch (const std::exception& e) {
                error = std::string("failed: ") + e.what();
                ok = false;
            }
        }
        if (!ok) {
            err << "error: line " << lineNumber << ": " << (error.empty() ? name + " failed" : error) << '\n';
            return 2;
        }
        // Recorded after success, so a refused command leaves no trace. The words are joined
        // afresh, which drops comments and extra blanks. A bare "clock" just prints the time and
        // is left out.
        if (command->recorded && !(name == "clock" && words.empty()))
            RecordAction(run.engine, name + (words.empty() ? "" : " " + Joined(words)));
        // Tested after the recording, so the command that made the game quit is still written
        // down. This also catches a request from a command that runs no frames, such as a click.
        if (run.quit || QuitAsked(run))
            break;
    }
    run.out.flush();
    return 0;
}

} // namespace app
