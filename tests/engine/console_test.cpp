// The headless console: every engine command against a tiny test scene in-process, the command line,
// and the real dunkavor binary running scripts.

#include "app/core/Console.h"
#include "app/core/Options.h"
#include "app/core/RunRecorder.h"
#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/consent/DesktopConsentSdk.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "tests/engine/EngineTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/wait.h>

namespace {

using Lines = std::vector<std::string>;

// Splits on line feeds and drops them. A newline at the end adds no empty last element, so
// "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines. Expected lists can therefore
// leave out the final newline of the output.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What the scene's probe saw in one frame.
struct Seen {
    // With 0 here the probe stores Began and (0,0) for the other touch values. That is why the
    // expected lists write a frame without a touch as {0, Began, {0, 0}, false}.
    int touches;
    dk::TouchPhase phase;
    glm::vec2 position;
    bool back;
    // Compares member by member with exact floats, so the expected positions in the touch tests
    // have to be values the console reaches without rounding.
    bool operator==(const Seen&) const = default;
};

// googletest prints values through this operator when an EXPECT_EQ on the lists fails. TouchPhase
// is cast to int because a scoped enum has no stream output of its own.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.touches << " " << static_cast<int>(s.phase) << " (" << s.position.x << ","
              << s.position.y << ") back=" << s.back << "}";
}

// The one game object the scripts can act on and look into. Its operations change plain fields,
// and EveryFrame notes what the engine showed it, so a test can compare fields, touches or whole
// traces after the script has ended.
class Probe : public dk::Behaviour {
public:
    // Adds one entry to seen and one to trace per call. The frame that "scene 0" itself runs does
    // not reach it, so after "scene 0" and "frames 2" both lists hold 2 entries while the engine's
    // frame count is 3.
    void EveryFrame() override {
        const dk::Input& input = engine().input();
        const dk::Touch& t = input.GetTouch(0);
        // The values of t go into the list only when a touch exists. Otherwise fixed values stand
        // in, so that entries for frames without touches compare equal.
        seen.push_back({input.TouchCount(), input.TouchCount() ? t.phase : dk::TouchPhase::Began,
                        input.TouchCount() ? t.position : glm::vec2(0.0f), input.BackPressed()});
        // Everything a frame can depend on, exactly, for comparing a run with its replay.
        std::ostringstream line;
        // Nine significant digits are enough to tell any two different floats apart, so equal
        // trace lines mean equal frame times and positions.
        line.precision(9);
        line << engine().time().frameCount << " dt=" << engine().time().unscaledDeltaTime
             << " touches=" << input.TouchCount();
        // Without a touch, phase, position and delta are left out of the line altogether, so
        // leftover values in t cannot make two traces differ.
        if (input.TouchCount() > 0) // a finger outside the game's frame is no touch: nothing to compare
            line << " phase=" << static_cast<int>(t.phase) << " at=" << t.position.x << ',' << t.position.y
                 << " delta=" << t.deltaPosition.x << ',' << t.deltaPosition.y;
        // The fields set by operations are printed too, so a callback or click replayed one frame
        // early or late shows up as a differing line. The random draw takes a number in each
        // traced frame: a wrong seed, or one draw too many, changes the lines that follow.
        line << " back=" << input.BackPressed() << " screen=" << engine().screen().width << 'x'
             << engine().screen().height << " bumps=" << bumps << " level=" << level << " said=" << said
             << " clock=" << engine().clock().Now().ToString()
             << " draw=" << engine().random().Range(0, 1000);
        trace.push_back(line.str());
        // The frame is recorded before the quit is requested, so the quitting frame still has its
        // trace entry. The default of -1 matches no frame count.
        if (quitAtFrame == engine().time().frameCount)
            engine().app().Quit();
    }
    void Bump() { ++bumps; }
    void SetLevel(int value) { level = value; }
    void Say(const std::string& text) { said = text; }
    // Stops game time but not unscaled time, which is the difference the test of the seconds
    // command measures.
    void Pause() { engine().time().timeScale = 0.0f; }
    // Takes a single number from the engine's generator. Right after a seed command it is the
    // first number of that seed.
    void Draw() { drawn = engine().random().Range(0, 1000000); }
    void Quit() { engine().app().Quit(); }
    // Needs an AudioSource on the same object, which BuildTestScene adds. The source volume and
    // the shot's own volume multiply, 0.5 * 0.5, which gives the volume=0.25 that the sounds test
    // expects.
    void Beep() {
        auto* speaker = gameObject().GetComponent<dk::AudioSource>();
        speaker->SetVolume(0.5f);
        speaker->PlayOneShot(engine().resources().LoadClip("Audio/1"), 0.5f);
    }

    std::vector<Seen> seen;
    std::vector<std::string> trace;
    // Set by a test after the scene is loaded, since the probe does not exist before that. It is
    // compared with the engine's frame count, which includes the frame run by loading the scene.
    long long quitAtFrame = -1;
    int bumps = 0;
    int level = 0;
    std::string said;
    // Starts at -1, outside the range Draw asks for, so a Draw that was never reached cannot pass
    // for a drawn number.
    int drawn = -1;
};

// The test scene 0: a camera, a ball in front of it, a probe, and a canvas with buttons and labels.
void BuildTestScene(dk::Engine& engine) {
    // The camera stands ten units in front of the origin, where the ball is, so the ball falls on
    // the middle of the screen. The where command then prints 360.0,640.0 for it.
    dk::GameObject* camera = engine.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<dk::Camera>();
    engine.CreateObject("Ball")->transform().localPosition = {0, 0, 0};
    // The probe has to be created before the canvas part below, because the Play button looks it
    // up by type when its operation is added.
    dk::GameObject* probe = engine.CreateObject("Probe");
    probe->AddComponent<Probe>();
    probe->AddComponent<dk::AudioSource>();
    // A mesh whose position, scale and colour channels are easy to tell apart, so inspect cannot
    // swap two position or colour values without the test noticing. The three scale values are
    // equal.
    dk::GameObject* cube = engine.CreateObject("Cube");
    cube->transform().localPosition = {1, 2, 3};
    cube->transform().localScale = {2, 2, 2};
    auto* mesh = cube->AddComponent<dk::MeshRenderer>();
    mesh->texture = "170923/ball1";
    mesh->color = {1.0f, 0.5f, 0.25f, 0.75f};

    dk::GameObject* canvas = &dk::CreateCanvas(engine, "Canvas")->gameObject();
    dk::Button* play = dk::CreateButton(canvas, "Play", "UI/btn_play");
    // The label is a child of the button, and "text Play" still finds it: the command is expected
    // to print PLAY for the button's own name.
    dk::CreateText(&play->gameObject(), "PlayLabel", "PLAY", 30);
    // The operation is given by name, and PrepareTestEngine registers the same name for Probe.
    // Clicking Play in a script therefore raises bumps by one.
    play->AddOperation(engine.FindObjectOfType<Probe>(), "Bump");
    // Hidden, Locked and Off refuse a click in three different ways: an inactive object, a button
    // that is not interactable and a disabled button component. Each has its own error text in
    // kFailures, so the three should not be set up alike.
    dk::CreateButton(canvas, "Hidden", "")->gameObject().SetActive(false);
    dk::CreateButton(canvas, "Locked", "")->SetInteractable(false);
    dk::CreateButton(canvas, "Off", "")->SetEnabled(false);
    // The line break is there on purpose. The text command has to print it as a backslash and an
    // n, so that one object stays on one output line.
    dk::CreateText(canvas, "Label", "Score\n10", 20);
}

// Shared by the in-process runs and the runs of the binary. The output is split into lines for
// comparing with lists, while the error text stays whole so that its final newline is checked as
// well.
struct ConsoleResult {
    int status;
    Lines out;
    std::string err;
};

// The test scene and the probe's operations on an engine, with a recording host.
void PrepareTestEngine(dk::Engine& engine) {
    // Type and operation names are what scripts write after call and host, so renaming one here
    // breaks the scripts in this test. An engine that replays a recording needs the same
    // registrations as the one that made it.
    engine.operations().Add<Probe>("Probe", "Bump", &Probe::Bump);
    engine.operations().Add<Probe>("Probe", "SetLevel", &Probe::SetLevel);
    engine.operations().Add<Probe>("Probe", "Say", &Probe::Say);
    engine.operations().Add<Probe>("Probe", "Pause", &Probe::Pause);
    engine.operations().Add<Probe>("Probe", "Draw", &Probe::Draw);
    engine.operations().Add<Probe>("Probe", "Quit", &Probe::Quit);
    engine.operations().Add<Probe>("Probe", "Beep", &Probe::Beep);
    // Registers the builder without running it. Until a script loads scene 0 there is no probe,
    // and the scene command prints scene=-1.
    engine.RegisterScene(0, BuildTestScene);
    // Each engine gets a recording host of its own, so no test shares host state with another.
    dk::InstallHost(engine, std::make_shared<dk::RecordingHost>());
}

// One engine and one command table per test. The engine lives through several Run calls, so a test
// can load the scene in one script, act on the engine directly, and go on with a second script.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        PrepareTestEngine(engine);
        app::AddEngineCommands(table);
        app::AddHostCommands(table);
        app::AddLookCommands(table);
    }
    // Runs a script on the fixture's engine and returns the status and both outputs. The streams
    // are new for each call, so the result holds the text of this script alone, and line numbers
    // in errors start again at 1.
    ConsoleResult Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        // The fixed frame time of 1/60 second explains the numbers in the expected outputs: one
        // frame prints as 0.017, and "seconds 1" takes 60 frames.
        app::ConsoleRun run{engine, out, 1.0f / 60.0f};
        // Left empty by most tests, which makes the run headless: the screenshot command then
        // fails with "no window to take a screenshot from".
        run.screenshot = screenshot;
        run.frame = frame;
        const int status = app::RunScript(run, in, err, table);
        return {status, SplitLines(out.str()), err.str()};
    }
    // Dereferences the result of the search, so scene 0 must have been loaded before a test calls
    // this.
    Probe& probe() { return *engine.FindObjectOfType<Probe>(); }

    dk::Engine engine;
    app::CommandTable table;
    // Returns true on success. On false the second argument must hold the reason, which the
    // console prints after the line number.
    std::function<bool(const std::string&, std::string&)> screenshot;
    std::function<void(float)> frame; // the run's frames; unset, the fixed frame time on the engine
};

TEST_F(ConsoleTest, SceneLoadsAndReportsItsBuildIndex) {
    // Without an argument the scene command reads the build index, with one it loads. The first
    // and third lines print, the second does not, so two lines come out.
    const ConsoleResult r = Run("scene\nscene 0\nscene\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"scene=-1", "scene=0"}));
    EXPECT_NE(engine.Find("Probe"), nullptr);
}

TEST_F(ConsoleTest, ReadersPrintKeyValueLines) {
    // Loading the scene runs one frame, so time reads frame=1 and 1/60 second without any frames
    // command. An object that is missing is a normal answer for active, while text treats it as an
    // error.
    const ConsoleResult r = Run("scene 0\n"
                                "active Play\nactive Hidden\nactive Nobody\n"
                                "text Label\ntext Play\nimage Play\nimage Locked\n"
                                "where Ball\ntime\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"Play active=true", "Hidden active=false", "Nobody active=missing",
                            "Label text=Score\\n10", "Play text=PLAY", "Play image=UI/btn_play",
                            "Locked image=", "Ball world=0.000,0.000,0.000 screen=360.0,640.0",
                            "time=0.017 timeScale=1.000 frame=1 unscaledTime=0.017"}));
}

TEST_F(ConsoleTest, ClickAndCallReachTheGame) {
    const ConsoleResult r = Run("scene 0\nclick Play\nclick Play\ncall Probe SetLevel 7\n"
                                "call Probe Say hello there\ncall Probe Bump\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Two clicks on Play and one direct call make 3.
    EXPECT_EQ(probe().bumps, 3);
    EXPECT_EQ(probe().level, 7);
    // The argument of Say is the rest of the line with its space, not just the first word.
    EXPECT_EQ(probe().said, "hello there");
}

// One script that must fail at a known line. The error text and the number of frames run are both
// checked, so a command that fails after already running a frame would be caught too.
struct FailureCase {
    const char* name;
    const char* script;
    const char* why; // expected after "error: line N: "
    int line;
    long long framesRun; // frames run before the failing line; nothing after it runs
};

// Every script here must end with a newline, because the test appends another command to it. Cases
// that start with "scene 0" expect framesRun 1, the frame that loading takes. To add a case, give
// it a unique name made of letters and digits, as googletest uses it in the test name.
const FailureCase kFailures[] = {
    {"UnknownCommand", "scene 0\nbogus 1\n", "unknown command bogus", 2, 1},
    {"ClickMissing", "scene 0\nclick Missing\n", "no object named Missing", 2, 1},
    {"ClickInactive", "scene 0\nclick Hidden\n", "Hidden is inactive", 2, 1},
    {"ClickNotInteractable", "scene 0\nclick Locked\n", "the button of Locked is not interactable", 2, 1},
    {"ClickDisabledButton", "scene 0\nclick Off\n", "the button of Off is disabled", 2, 1},
    {"ClickNoButton", "scene 0\nclick Label\n", "Label has no button", 2, 1},
    {"CallUnknownType", "scene 0\ncall Nobody Run\n", "unknown type Nobody", 2, 1},
    {"CallBadArgument", "scene 0\ncall Probe SetLevel seven\n",
     "argument 'seven' does not fit Probe.SetLevel", 2, 1},
    {"CallBeforeTheSceneExists", "call Probe Bump\n", "no active Probe", 1, 0},
    {"MissingArgument", "frames\n",
     "usage: frames N [SECONDS]  (N frames of the run's frame time, or of SECONDS each)", 1, 0},
    {"TooManyArguments", "time now\n", "usage: time  (prints time, timeScale, frame, unscaledTime)", 1, 0},
    {"NotANumber", "frames many\n", "the frame count must be a number, not many", 1, 0},
    {"NegativeFrames", "frames -2\n", "the frame count must not be negative", 1, 0},
    {"UnknownScene", "scene 9\n", "no scene with build index 9", 1, 0},
    {"UnknownPhase", "touch wiggle 1 2\n",
     "unknown touch phase wiggle (began, moved, stationary, ended, cancelled, none)", 1, 0},
    {"TouchWithoutPoint", "touch began 5\n", "usage: touch PHASE X Y", 1, 0},
    {"UnknownKey", "key home\n", "unknown key home (only back)", 1, 0},
    {"ImpossibleDate", "clock 2023-02-29 10:00:00\n",
     "the clock wants YYYY-MM-DD HH:MM:SS, a real date, not 2023-02-29 10:00:00", 1, 0},
    {"BadSeed", "seed -1\n", "the seed must be a whole number from 0 to 4294967295, not -1", 1, 0},
    {"FlickWithoutFrames", "flick 1 1 2 2 0\n", "a flick takes from 1 to 100000 frames", 1, 0},
    {"ScreenshotWithoutWindow", "screenshot shot.png\n", "no window to take a screenshot from (headless run)",
     1, 0},
    {"TextOfMissingObject", "text Nobody\n", "no object named Nobody", 1, 0},
    {"ResizeWithoutSize", "resize big\n", "resize wants WIDTHxHEIGHT in pixels from 1 to 16384, not big", 1,
     0},
    {"ResizeToNothing", "resize 0x1280\n", "resize wants WIDTHxHEIGHT in pixels from 1 to 16384, not 0x1280",
     1, 0},
    {"FrameTimeTooLong", "frames 2 1.5\n", "the frame time must be from 0 to 1 second", 1, 0},
    {"LoadUnknownScene", "load 7\n", "no scene with build index 7", 1, 0},
    {"InspectMissing", "inspect Nobody\n", "no object named Nobody", 1, 0},
    {"AnswerWithoutMethod", "answer\n",
     "usage: answer METHOD [TEXT]  (what the host answers to that app call from now on)", 1, 0},
    {"CommentsAndBlankLinesCount", "# a comment\n\n   \t\nframes 1 # trailing comment\nbogus\n",
     "unknown command bogus", 5, 1},
};

// Combines the fixture with the table, so each case gets a fresh engine and its frame count starts
// at 0.
class ConsoleFailure : public ConsoleTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConsoleFailure, ExitsTwoWithTheLineAndTheReason) {
    // The extra command is the proof that the script stops: if the run went on after the error,
    // the frame count would be one higher than framesRun.
    const ConsoleResult r = Run(std::string(GetParam().script) + "frames 1\n");
    EXPECT_EQ(r.status, 2);
    // Compares the whole error output, so a second message after the first would fail the test.
    EXPECT_EQ(r.err, "error: line " + std::to_string(GetParam().line) + ": " + GetParam().why + "\n");
    EXPECT_EQ(engine.time().frameCount, GetParam().framesRun) << "nothing after the failing line runs";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, TouchHoldsUntilToldOtherwise) {
    const ConsoleResult r =
        Run("scene 0\ntouch began 100 200\nframes 1\ntouch moved 110 220\nframes 2\n"
            "touch ended 110 220\nframes 2\ntouch stationary 5 5\nframes 1\ntouch none\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    using P = dk::TouchPhase;
    // A touch stays down without being repeated: Moved holds for one frame and turns Stationary at
    // the same place. Ended also lasts one frame, after which there is no touch, although the
    // script has not said "touch none".
    const std::vector<Seen> expected = {
        {1, P::Began, {100, 200}, false},      {1, P::Moved, {110, 220}, false},
        {1, P::Stationary, {110, 220}, false}, {1, P::Ended, {110, 220}, false},
        {0, P::Began, {0, 0}, false},          {1, P::Stationary, {5, 5}, false},
        {0, P::Began, {0, 0}, false}};
    EXPECT_EQ(probe().seen, expected);
}

TEST_F(ConsoleTest, FlickPressesMovesInEqualStepsAndReleases) {
    // Three steps cover 60 across and 300 up, so each moves by (20, 100). With the press before
    // and the release after them the flick takes 5 frames, and the sixth shows that no touch is
    // left.
    const ConsoleResult r = Run("scene 0\nflick 100 100 160 400 3\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    using P = dk::TouchPhase;
    const std::vector<Seen> expected = {{1, P::Began, {100, 100}, false}, {1, P::Moved, {120, 200}, false},
                                        {1, P::Moved, {140, 300}, false}, {1, P::Moved, {160, 400}, false},
                                        {1, P::Ended, {160, 400}, false}, {0, P::Began, {0, 0}, false}};
    EXPECT_EQ(probe().seen, expected);
}

TEST_F(ConsoleTest, BackKeyLastsOneFrame) {
    ASSERT_EQ(Run("scene 0\nkey back\nframes 2\n").status, 0);
    ASSERT_EQ(probe().seen.size(), 2u);
    EXPECT_TRUE(probe().seen[0].back);
    EXPECT_FALSE(probe().seen[1].back);
}

TEST_F(ConsoleTest, SecondsCountRealTimeWhateverTheTimeScale) {
    // Pause comes after the scene's one frame, so game time stays at 0.017. The 60 frames of
    // "seconds 1" lead to frame 61 and 61/60 = 1.017 unscaled seconds, and 30 more to frame 91 and
    // 1.517. Counting game time here would never reach the end.
    const ConsoleResult r = Run("scene 0\ncall Probe Pause\nseconds 1\ntime\nseconds 0.5\ntime\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"time=0.017 timeScale=0.000 frame=61 unscaledTime=1.017",
                            "time=0.017 timeScale=0.000 frame=91 unscaledTime=1.517"}));
}

TEST_F(ConsoleTest, ClockRunsWithGameFramesAndSeedRepeatsDraws) {
    // One second after 23:59:59 on a leap day has to land on 1 March. The seed is set after the
    // scene has loaded and no frame follows it, so Draw takes the first number of seed 9 and not a
    // later one.
    const ConsoleResult r = Run("clock 2024-02-29 23:59:59\nseconds 1\nclock\n"
                                "scene 0\nseed 9\ncall Probe Draw\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"clock=2024-03-01 00:00:00"}));
    // A separate generator with the same seed and range gives the expected value, so the test does
    // not depend on a number written down by hand.
    dk::Random reference(9);
    EXPECT_EQ(probe().drawn, reference.Range(0, 1000000));
}

TEST_F(ConsoleTest, QuitEndsTheScriptSuccessfully) {
    // Both lines after quit would be noticed if they ran: bogus would give status 2, and "frames
    // 5" would bring the frame count to 7.
    const ConsoleResult r = Run("frames 2\nquit\nbogus\nframes 5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(engine.time().frameCount, 2);
}

TEST_F(ConsoleTest, ScreenshotGoesToTheWindowWhenThereIsOne) {
    std::string taken;
    // Stands in for the window. It refuses one file name with a reason and stores any other, which
    // covers both results of the command.
    screenshot = [&taken](const std::string& file, std::string& error) {
        if (file == "bad.png") {
            error = "cannot write bad.png";
            return false;
        }
        taken = file;
        return true;
    };
    // The file name holds a space and must arrive whole.
    EXPECT_EQ(Run("screenshot shots/menu one.png\n").status, 0);
    EXPECT_EQ(taken, "shots/menu one.png");
    const ConsoleResult r = Run("screenshot bad.png\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error: line 1: cannot write bad.png\n");
}

// --- what a player sees and hears ------------------------------------------------------------------

TEST_F(ConsoleTest, InspectPrintsWhatTheRendererUses) {
    const ConsoleResult r =
        Run("scene 0\nframes 1\ninspect Cube\ninspect Play\ninspect Label\ninspect Locked\n"
            "inspect Hidden\ninspect Ball\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 6u);
    EXPECT_EQ(r.out[0],
              "Cube active=true world=1.000,2.000,3.000 scale=2.000,2.000,2.000 texture=170923/ball1 "
              "colour=1.000,0.500,0.250 alpha=0.750 visible=true");
    // A search that may match at position 0 alone tests how the line begins. Play's world position
    // and rect are not checked here, so its line is tested in pieces and not as a whole.
    EXPECT_EQ(r.out[1].rfind("Play active=true world=", 0), 0u) << r.out[1];
    EXPECT_NE(r.out[1].find(" picture=UI/btn_play colour=1.000,1.000,1.000 alpha=1.000 rect="),
              std::string::npos)
        << r.out[1];
    EXPECT_NE(r.out[1].find(" drawn=true interactable=true"), std::string::npos) << r.out[1];
    EXPECT_NE(r.out[2].find(" drawn=true font=20"), std::string::npos) << r.out[2];
    EXPECT_NE(r.out[3].find(" interactable=false"), std::string::npos) << r.out[3];
    EXPECT_EQ(r.out[4].rfind("Hidden active=false ", 0), 0u) << r.out[4];
    // Hidden was deactivated but never locked, and is still reported as not interactable, since an
    // inactive button cannot be clicked.
    EXPECT_NE(r.out[4].find(" drawn=false interactable=false"), std::string::npos) << r.out[4];
    // The ball has neither a mesh renderer nor a UI graphic, which prints as look=none.
    EXPECT_EQ(r.out[5], "Ball active=true world=0.000,0.000,0.000 scale=1.000,1.000,1.000 look=none");
}

// The screen rect follows the screen size that resize sets, from the next frame on.
TEST_F(ConsoleTest, ResizeChangesTheScreenBetweenFrames) {
    // The second resize has no frame after it. This separates the two effects: the engine's screen
    // size changes at once, while the last frame the probe saw still has the first size.
    const ConsoleResult r = Run("scene 0\nresize 1080x1920\nframes 1\ninspect Canvas\nresize 2000x1000\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_NE(r.out[0].find(" rect=0.0,0.0,1080.0,1920.0 "), std::string::npos) << r.out[0];
    EXPECT_EQ(engine.screen().width, 2000);
    EXPECT_EQ(engine.screen().height, 1000);
    ASSERT_FALSE(probe().trace.empty());
    EXPECT_NE(probe().trace.back().find("screen=1080x1920"), std::string::npos);
}

TEST_F(ConsoleTest, SoundsListsEachPlayOnceThenTheMusic) {
    // The first sounds runs before any play and prints just the music line. The second prints both
    // beeps and the music, and by the third the plays have been used up, so the music line stands
    // alone.
    const ConsoleResult r = Run("sounds\nscene 0\ncall Probe Beep\ncall Probe Beep\nsounds\nsounds\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              (Lines{"music=none", "sound=Audio/1 source=Probe volume=0.25 loop=false",
                     "sound=Audio/1 source=Probe volume=0.25 loop=false", "music=none", "music=none"}));
}

// The game's own quit requests end the script with status 0, at once: between frames or within a run of
// frames.
TEST_F(ConsoleTest, QuitRequestsOfTheGameEndTheScript) {
    // The scripts start with "scene 0" because that part is cut off and run separately below.
    // framesRun includes the frame of that load: a quit requested by a call leaves the count at 1,
    // and one requested in frame 4 leaves it at 4.
    const struct {
        const char* name;
        long long quitAtFrame;
        const char* script;
        long long framesRun;
    } cases[] = {
        {"a button between frames", -1, "scene 0\ncall Probe Quit\nframes 5\nbogus\n", 1},
        {"during a run of frames", 4, "scene 0\nframes 10\nbogus\n", 4},
        {"during a flick", 3, "scene 0\nflick 1 1 5 5 8\nbogus\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, since a quit request and the frame count would otherwise
        // carry over into the next one.
        dk::Engine fresh;
        PrepareTestEngine(fresh);
        app::CommandTable commands;
        app::AddEngineCommands(commands);
        // The scene is loaded by a script of its own, because the probe has to exist before
        // quitAtFrame can be set on it.
        std::istringstream in(std::string("scene 0\n"));
        std::ostringstream out, err;
        app::ConsoleRun run{fresh, out, 1.0f / 60.0f};
        ASSERT_EQ(app::RunScript(run, in, err, commands), 0);
        fresh.FindObjectOfType<Probe>()->quitAtFrame = c.quitAtFrame;
        // Removes the opening "scene 0" that has just been run, so the case continues with its
        // second command. The same run object is reused, so output from both parts ends up in out.
        std::istringstream rest(std::string(c.script).substr(std::string("scene 0\n").size()));
        EXPECT_EQ(app::RunScript(run, rest, err, commands), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        // The whole output is compared, so the request must be reported exactly once.
        EXPECT_EQ(out.str(), "quit_requested=true\n");
        EXPECT_EQ(fresh.time().frameCount, c.framesRun);
    }
}

// Mail waiting for the next frame stays there when the console delivers a host callback.
TEST_F(ConsoleTest, HostDeliversOneCallbackNowAndLeavesOtherMail) {
    ASSERT_EQ(Run("scene 0\n").status, 0);
    // Puts a callback in the mailbox from outside the console. It must wait for the next frame,
    // while the host command below delivers its own at once without running a frame.
    dk::DeliverHostCallback(engine, "Probe", "Bump", "");
    const ConsoleResult r = Run("host Probe Say hello there\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"delivered=1"}));
    EXPECT_EQ(probe().said, "hello there");
    EXPECT_EQ(probe().bumps, 0) << "the mailbox's callback waits for its frame";
    // The next frame empties the mailbox, and only then does Bump arrive.
    ASSERT_EQ(Run("frames 1\n").status, 0);
    EXPECT_EQ(probe().bumps, 1);
}

TEST_F(ConsoleTest, FramesTakeAFrameTimeOfTheirOwn) {
    // 3 * 0.05 + 2/60 = 0.183. The given frame time holds for its own command, and the next frames
    // command is back at 1/60.
    const ConsoleResult r = Run("frames 3 0.05\nframes 2\ntime\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"time=0.183 timeScale=1.000 frame=5 unscaledTime=0.183"}));
}

// --- recording and replaying a run ------------------------------------------------------------------

// A run driven the way the window drives one: real frame times that vary, raw finger events (a tap
// between two frames included), the back key, a window resize, host callbacks through the mailbox,
// and console actions between frames. Its replay on a fresh engine sees every frame alike.
class RunReplay : public ::testing::TestWithParam<std::vector<float>> {};

// Records a run in an inner block, reads the file as a console script, runs it on a second engine,
// and compares the probes' traces line by line. The traces are exact, so a difference in input,
// timing, random numbers or the clock fails at the first frame where it shows.
TEST_P(RunReplay, SeesEveryFrameAlike) {
    const std::vector<float>& frameTimes = GetParam();
    enginetest::TempFolder folder;
    const std::string file = folder.File("run.dks");
    std::vector<std::string> recordedTrace;
    {
        dk::Engine engine;
        PrepareTestEngine(engine);
        std::string error;
        // Recording starts before the script, so the loading of the scene is part of the file and
        // the replay can begin with an empty engine.
        ASSERT_TRUE(app::RunRecorder::Start(engine, file, "test", 1, error)) << error;
        app::CommandTable table;
        app::AddEngineCommands(table);
        app::AddHostCommands(table);
        std::ostringstream out, err;
        app::ConsoleRun run{engine, out, 1.0f / 60.0f};
        // Counts calls of the hook below from 0. It is not the engine's frame count.
        size_t frame = 0;
        // What the window's events do before some frames.
        run.frame = [&](float) {
            dk::Input& input = engine.input();
            switch (frame) {
            case 3:
                // A whole drag follows from here: down, moved in the next frame, the same point
                // again, then released one point further on. The fractions show whether the
                // recording keeps positions finer than whole pixels.
                input.SetFingerDown({100.25f, 200.5f});
                break;
            case 4:
                input.SetFingerDown({110.0f, 230.75f});
                break;
            case 6:
                input.SetFingerDown({110.0f, 230.75f});
                break;
            case 7:
                input.SetFingerUp({111.0f, 231.0f});
                break;
            case 9:
                // Down and up arrive before the same frame. The recording has to keep such a tap
                // although the finger is already gone when the frame starts.
                input.SetFingerDown({50.0f, 60.0f});
                input.SetFingerUp({50.0f, 60.0f});
                break; // a tap
            case 12:
                input.PressBack();
                break;
            case 13:
                // Sets the size directly on the engine, without the resize command, so the
                // recorder has to notice the change by itself.
                engine.screen().width = 1600;
                engine.screen().height = 900;
                break;
            case 14:
                // Goes through the mailbox, unlike "host Probe Bump" in the script, so both ways
                // of delivering a callback are in the recording.
                dk::DeliverHostCallback(engine, "Probe", "Say", "from the mail");
                break;
            default:
                break;
            }
            // The list of frame times repeats. With the five uneven ones, call 7 uses entry 7 % 5
            // = 2, which is 0.0081. A list with one entry gives a steady rate.
            engine.Frame(frameTimes[frame % frameTimes.size()]);
            ++frame;
        };
        // The first three frames commands ask for 5 + 4 + 8 = 17 frames, so the events up to case
        // 14 happen before the clock is set. The console actions lie between frames, where the
        // recorder has to keep their order.
        std::istringstream script(
            "scene 0\nframes 5\ncall Probe SetLevel 4\nframes 4\nclick Play\n"
            "host Probe Bump\nframes 8\nclock 2025-01-01 23:59:59\nflick 10 10 30 70 3\n"
            "touch began 5 5\nframes 2\ntouch none\nframes 40\nseed 7\nframes 3\n");
        ASSERT_EQ(app::RunScript(run, script, err, table), 0) << err.str();
        app::FinishRecording(engine);
        // Copies the trace, because the engine and its probe are destroyed at the end of this
        // block.
        recordedTrace = engine.FindObjectOfType<Probe>()->trace;
    }
    std::ifstream recording(file);
    std::stringstream text;
    text << recording.rdbuf();
    dk::Engine replay;
    // The replay engine needs the same scene and operations, since the recording names them but
    // does not contain them.
    PrepareTestEngine(replay);
    // A recording is itself a console script, so the replay uses RunScript like any other run.
    std::istringstream script(text.str());
    std::ostringstream out, err;
    app::ConsoleRun run{replay, out, 1.0f / 30.0f}; // the recording's frame times count, not the replay's
    ASSERT_EQ(app::RunScript(run, script, err, app::MakeCommandTable()), 0) << err.str() << "\n"
                                                                            << text.str();
    const std::vector<std::string>& replayed = replay.FindObjectOfType<Probe>()->trace;
    // Checked before the loop, which indexes both lists with the same i.
    ASSERT_EQ(replayed.size(), recordedTrace.size()) << text.str();
    for (size_t i = 0; i < replayed.size(); ++i)
        ASSERT_EQ(replayed[i], recordedTrace[i]) << "frame " << i + 1 << "\n" << text.str();
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RunReplay,
                         ::testing::Values(std::vector<float>{1.0f / 30}, std::vector<float>{1.0f / 60},
                                           std::vector<float>{1.0f / 240},
                                           // a desktop's real frame times: uneven, and a long stall
                                           std::vector<float>{0.0069444f, 0.0167f, 0.0081f, 0.5f,
                                                              0.0166667f}));

// A host text that console words cannot carry exactly is flagged in the recording, not silently changed.
TEST(RunRecording, FlagsHostTextsThatAReplayCannotCarry) {
    // The second value says whether the warning is expected. Single spaces inside a text survive,
    // while double and trailing spaces would be lost. A word that begins with # would start a
    // comment, and a line break would end the script line.
    const std::pair<const char*, bool> cases[] = {
        {"kr|1", false},  {"a plain name", false}, {"", false},           {"two  spaces", true},
        {"#1 fan", true}, {"a #tag", true},        {"line\nbreak", true}, {"trailing ", true},
    };
    for (const auto& [text, flagged] : cases) {
        SCOPED_TRACE(text);
        enginetest::TempFolder folder;
        dk::Engine engine;
        PrepareTestEngine(engine);
        std::string error;
        ASSERT_TRUE(app::RunRecorder::Start(engine, folder.File("run.dks"), "test", 1, error)) << error;
        // Drives the engine directly without a console, so what the file contains comes from the
        // recorder watching the engine.
        engine.LoadScene(0);
        engine.Frame(1.0f / 60);
        dk::DeliverHostCallback(engine, "Probe", "Say", text);
        engine.Frame(1.0f / 60);
        // The recording has to be finished before the file is read below.
        app::FinishRecording(engine);
        std::stringstream recording;
        recording << std::ifstream(folder.File("run.dks")).rdbuf();
        // Compares in both directions: a text that can be carried must not be flagged either.
        EXPECT_EQ(recording.str().find("# the next text is not replayed exactly") != std::string::npos,
                  flagged)
            << recording.str();
        // The frame time 1/60 is written as 0.016666668, enough digits to read back the same
        // float. The callback was sent before the second call to Frame, hence frame 2.
        EXPECT_NE(recording.str().find("frames 1 0.016666668  # frame 2"), std::string::npos)
            << recording.str();
    }
}

TEST(ConsoleTable, GameTableHoldsEveryEngineCommand) {
    // Checks the names alone. A command taken out of the full table shows up here by its name,
    // even if the fixtures above still add it to their own tables.
    const app::CommandTable table = app::MakeCommandTable();
    for (const char* name :
         {"scene",  "frames",  "seconds", "click", "call",        "touch", "flick", "key",        "active",
          "text",   "image",   "where",   "time",  "clock",       "seed",  "quit",  "screenshot", "help",
          "sounds", "inspect", "resize",  "load",  "eventsystem", "host",  "sent",  "answer"})
        EXPECT_NE(table.Find(name), nullptr) << name;
}

// --- the command line ---------------------------------------------------------------------------

TEST(ConsoleOptions, ParseEveryFlag) {
    app::DesktopOptions o;
    std::string error;
    ASSERT_TRUE(
        app::ParseOptions({"--headless", "--data-dir", "/d", "--cache-dir", "/c", "--screen", "1080x1920",
                           "--frame-ms", "20", "--seed", "77", "--language", "3", "--script", "-"},
                          o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.cacheDir, "/c");
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    // 20 milliseconds come out as 0.02 seconds, the unit the engine's frames use.
    EXPECT_FLOAT_EQ(o.FrameSeconds(), 0.02f);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.language, 3);
    EXPECT_EQ(o.scriptPath, "-");
    // The game's options are a separate struct, so values must be copied over. A field forgotten
    // in ToGameOptions would leave the parsed value without effect.
    const app::GameOptions game = o.ToGameOptions();
    EXPECT_EQ(game.dataDir, "/d");
    EXPECT_EQ(game.screenWidth, 1080);
    EXPECT_EQ(game.seed, 77u);
    EXPECT_EQ(game.language, 3);

    // Parses into the same object, so these flags are added to the earlier ones. The replay file
    // takes over the script path that was "-" before.
    ASSERT_TRUE(app::ParseOptions({"--country", "DE", "--record", "r.dks", "--replay", "old.dks"}, o, error))
        << error;
    // The code is given in capitals and stored in small letters.
    EXPECT_EQ(o.country, "de");
    EXPECT_EQ(o.ToGameOptions().country, "de");
    EXPECT_EQ(o.recordPath, "r.dks");
    EXPECT_EQ(o.scriptPath, "old.dks");
    EXPECT_TRUE(o.replay);
    EXPECT_TRUE(o.headless) << "a replay plays headless";
}

TEST(ConsoleOptions, RefuseWhatIsNotUnderstood) {
    // The messages carry no "error: " prefix; the binary puts that in front. The nan row matters
    // because each comparison with nan is false, so a check for "below 0 or above 1" alone would
    // let it through.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--script"}, "--script needs a value"},
        {{"--screen", "720"}, "--screen wants WIDTHxHEIGHT in pixels, not 720"},
        {{"--screen", "0x100"}, "--screen wants WIDTHxHEIGHT in pixels, not 0x100"},
        {{"--frame-ms", "0"}, "--frame-ms wants a number of milliseconds above 0 and up to 1000, not 0"},
        {{"--seed", "x"}, "--seed wants a whole number from 0 to 4294967295, not x"},
        {{"--language", "16"}, "--language wants a language index from 0 to 15, not 16"},
        {{"--ad-fill-rate", "1.5"}, "--ad-fill-rate wants a share of loads from 0 to 1, not 1.5"},
        {{"--ad-fill-rate", "nan"}, "--ad-fill-rate wants a share of loads from 0 to 1, not nan"},
        {{"--ad-load-delay", "-1"}, "--ad-load-delay wants seconds from 0 to 3600, not -1"},
        {{"--ad-reward-seconds", "5s"}, "--ad-reward-seconds wants seconds from 0 to 3600, not 5s"},
        {{"--ad-reward-seconds"}, "--ad-reward-seconds needs a value"},
        {{"--consent-status", "maybe"},
         "--consent-status wants not-required, required, obtained or unknown, not maybe"},
        {{"--country", "deu"}, "--country wants a two-letter country code such as kr, not deu"},
        {{"--country", "d1"}, "--country wants a two-letter country code such as kr, not d1"},
        {{"--record"}, "--record needs a value"},
        {{"--replay"}, "--replay needs a value"},
    };
    for (const auto& [args, why] : cases) {
        app::DesktopOptions o;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(args, o, error)) << args[0];
        EXPECT_EQ(error, why);
    }
}

// The house-ad and consent flags: what each sets, and that without them nothing is changed.
TEST(ConsoleOptions, AdAndConsentFlags) {
    // The expected values come from the struct and not from written numbers, so changing a default
    // does not break this test.
    const dk::HouseAdSettings defaults;
    const struct {
        std::vector<std::string> args;
        float fillRate, loadDelay, rewardSeconds;
        // True as soon as one of the --ad flags is given, even if its value equals the default.
        // The consent flags leave it false.
        bool houseAdsGiven;
        // "not-required" on the command line is kept as "not required", and the spelling with a
        // space is accepted too. An empty string means that the flag was not given.
        const char* consentStatus;
        bool consentReset;
    } cases[] = {
        {{}, defaults.fillRate, defaults.loadDelaySeconds, defaults.rewardSeconds, false, "", false},
        {{"--ad-fill-rate", "0.25"},
         0.25f,
         defaults.loadDelaySeconds,
         defaults.rewardSeconds,
         true,
         "",
         false},
        {{"--ad-load-delay", "0", "--ad-reward-seconds", "1.5"},
         defaults.fillRate,
         0.0f,
         1.5f,
         true,
         "",
         false},
        {{"--ad-fill-rate", "0", "--ad-fill-rate", "1"},
         1.0f,
         defaults.loadDelaySeconds,
         defaults.rewardSeconds,
         true,
         "",
         false},
        {{"--consent-status", "required"},
         defaults.fillRate,
         defaults.loadDelaySeconds,
         defaults.rewardSeconds,
         false,
         "required",
         false},
        {{"--consent-status", "not-required", "--consent-reset"},
         defaults.fillRate,
         defaults.loadDelaySeconds,
         defaults.rewardSeconds,
         false,
         "not required",
         true},
        {{"--consent-status", "not required"},
         defaults.fillRate,
         defaults.loadDelaySeconds,
         defaults.rewardSeconds,
         false,
         "not required",
         false},
    };
    // In the row that gives --ad-fill-rate twice, the last value wins.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        app::DesktopOptions o;
        std::string error;
        ASSERT_TRUE(app::ParseOptions(c.args, o, error)) << error;
        EXPECT_FLOAT_EQ(o.houseAds.fillRate, c.fillRate);
        EXPECT_FLOAT_EQ(o.houseAds.loadDelaySeconds, c.loadDelay);
        EXPECT_FLOAT_EQ(o.houseAds.rewardSeconds, c.rewardSeconds);
        EXPECT_EQ(o.houseAdsGiven, c.houseAdsGiven);
        EXPECT_EQ(o.consentStatus, c.consentStatus);
        EXPECT_EQ(o.consentReset, c.consentReset);
    }
}

// Applied to a new engine: house ads with the settings, the consent status stored for later runs and
// the stored answer forgotten; with no such flags the engine keeps its defaults.
TEST(ConsoleOptions, AdAndConsentFlagsReachTheEngine) {
    enginetest::TempFolder folder;
    // Builds an engine as the start-up would, from flags. All engines in this test share the
    // folder, so what one stores is found by the next, like separate runs of the program.
    auto engineFor = [&folder](const std::vector<std::string>& args) {
        app::DesktopOptions o;
        std::string error;
        EXPECT_TRUE(app::ParseOptions(args, o, error)) << error;
        dk::EngineConfig config;
        config.dataDir = folder.File("data");
        config.cacheDir = folder.File("cache");
        auto engine = std::make_unique<dk::Engine>(config);
        app::ApplyServiceOptions(o, *engine);
        return engine;
    };
    // The status the desktop consent SDK reports after an update, as the start-up asks for it.
    auto consentStatus = [](dk::Engine& engine) {
        dk::ConsentSdk& consent = dk::ConsentSdkOf(engine);
        bool updated = false;
        // Success alone sets updated. An error is ignored here and then shows as a failure of the
        // check after the frame.
        consent.RequestConsentInfoUpdate(
            {}, [&updated] { updated = true; }, [](const dk::ConsentError&) {});
        // The answer is checked after a frame has run, so the SDK may report it during that frame.
        engine.Frame(1.0f / 60);
        EXPECT_TRUE(updated);
        return consent.GetConsentStatus();
    };
    auto engine = engineFor({});
    EXPECT_EQ(engine->Service<dk::AdSdk>(), nullptr) << "no flag: the ads are installed on first use as ever";
    EXPECT_FALSE(engine->settings().HasKey(dk::DesktopConsentSdk::kStatusSetting));
    engine->settings().SetString(dk::DesktopConsentSdk::kAnswerSetting, "1");
    // The assignment below builds the next engine before it destroys this one, so the answer has
    // to be on disk by now for that engine to find it.
    ASSERT_TRUE(engine->settings().Save());

    engine = engineFor({"--ad-fill-rate", "0.5", "--ad-reward-seconds", "2", "--consent-status", "required"});
    // The service is held as a general AdSdk. The cast proves that it is the house ads, and gives
    // null both for another kind and for no service at all.
    auto* house = dynamic_cast<dk::HouseAdSdk*>(engine->Service<dk::AdSdk>());
    ASSERT_NE(house, nullptr);
    EXPECT_FLOAT_EQ(house->settings().fillRate, 0.5f);
    EXPECT_FLOAT_EQ(house->settings().rewardSeconds, 2.0f);
    // The load delay was not among the flags, so it must still have its default next to the two
    // changed values.
    EXPECT_FLOAT_EQ(house->settings().loadDelaySeconds, dk::HouseAdSettings{}.loadDelaySeconds);
    // A stored answer makes "required" count as obtained.
    EXPECT_EQ(consentStatus(*engine), dk::ConsentStatus::Obtained);

    engine = engineFor({"--consent-reset"}); // the status stays stored from the run before
    EXPECT_EQ(engine->settings().GetString(dk::DesktopConsentSdk::kStatusSetting), "required");
    // The reset removes the answer but not the status. With "required" still stored and nothing
    // answered, the SDK reports Required again.
    EXPECT_FALSE(engine->settings().HasKey(dk::DesktopConsentSdk::kAnswerSetting));
    EXPECT_EQ(consentStatus(*engine), dk::ConsentStatus::Required);
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable. The name is kept as a pointer and used again in the
    // destructor, so it must outlive the object, as the string literals here do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the environment changes.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts the old value back, or removes the variable if there was none before, so that later
    // tests in the same process see the environment they started with.
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    // Tells a variable that was set to empty text from one that was not set; m_old is empty in
    // both cases.
    bool m_had = false;
};

TEST(ConsoleOptions, FoldersFollowXdgWithHomeFallbacks) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv cache("XDG_CACHE_HOME", "/xdg/cache");
        app::DesktopOptions o;
        std::string error;
        ASSERT_TRUE(app::ParseOptions({}, o, error));
        EXPECT_EQ(o.dataDir, "/xdg/data/dunkavor");
        EXPECT_EQ(o.cacheDir, "/xdg/cache/dunkavor");
    }
    // The objects of the block above have restored their variables by now. Here a relative XDG
    // path and a missing one both lead to the folders below HOME.
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(app::DefaultDataDir(), "/home/player/.local/share/dunkavor");
    EXPECT_EQ(app::DefaultCacheDir(), "/home/player/.cache/dunkavor");
}

// --- the dunkavor binary --------------------------------------------------------------------------

class ConsoleBinary : public ::testing::Test {
protected:
    // Runs dunkavor with its folders in the test's folder, the flags, and the script when there is one.
    // `data` names the data folder inside the test's folder.
    ConsoleResult RunBinary(const std::string& flags, const std::optional<std::string>& script,
                            const std::string& data = "data") {
        // Paths are quoted for the shell so that spaces in them do no harm. The flags go in as
        // they are, which lets a test add its own quoting or a redirection of standard input.
        std::string command = std::string("'") + DUNKAVOR_BINARY + "' --data-dir '" + folder.File(data) +
                              "' --cache-dir '" + folder.File("cache") + "' " + flags;
        if (script) {
            // The temporary stream closes at the end of this statement, so the script is complete
            // on disk before the binary starts.
            std::ofstream(folder.File("script.txt")) << *script;
            command += " --script '" + folder.File("script.txt") + "'";
        }
        command += " >'" + folder.File("out") + "' 2>'" + folder.File("err") + "'";
        // Waits for the command to end and returns a wait status, not the exit code, so the code
        // has to be unpacked below.
        const int raw = std::system(command.c_str());
        std::stringstream outText;
        std::stringstream errText;
        outText << std::ifstream(folder.File("out")).rdbuf();
        errText << std::ifstream(folder.File("err")).rdbuf();
        // Gives -1 when the command did not end by a normal exit, a value that no test here
        // expects, so a crash cannot pass for status 0 or 2.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, SplitLines(outText.str()), errText.str()};
    }
    // One folder per test. Each RunBinary call overwrites out, err and the script, while the data
    // folder keeps its contents unless the test names another or removes it.
    enginetest::TempFolder folder;
};

TEST_F(ConsoleBinary, GoodScriptExitsZeroWithItsLines) {
    const ConsoleResult r =
        RunBinary("--headless --frame-ms 20 --seed 4", "# timing at 50 frames a second\n"
                                                       "time\nframes 3\nseconds 0.5\ntime\n"
                                                       "clock 2024-01-02 03:04:05\nseconds 2\nclock\n"
                                                       "active Nothing\nscene\nquit\nbogus\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"time=0.000 timeScale=1.000 frame=0 unscaledTime=0.000",
                            "time=0.560 timeScale=1.000 frame=28 unscaledTime=0.560",
                            "clock=2024-01-02 03:04:07", "Nothing active=missing", "scene=-1"}));
}

TEST_F(ConsoleBinary, UnknownCommandExitsTwoWithTheLine) {
    const ConsoleResult r = RunBinary("--headless", "frames 1\n\n# next is wrong\nfly away\nframes 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error: line 4: unknown command fly\n");
}

TEST_F(ConsoleBinary, ClickOnAMissingButtonExitsTwoWithTheLine) {
    const ConsoleResult r = RunBinary("--headless", "frames 2\nclick NoSuchButton\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error: line 2: no object named NoSuchButton\n");
}

TEST_F(ConsoleBinary, UnreadableScriptOrBadFlagExitsTwo) {
    // The script path is part of the flags here, so no script file is written.
    ConsoleResult r = RunBinary("--headless --script /nonexistent/script.txt", std::nullopt);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error: cannot open script /nonexistent/script.txt\n");
    r = RunBinary("--headless --screen big", "frames 1\n");
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.err.empty());
    // Compares just the first line, as more text may follow the message for a bad flag.
    EXPECT_EQ(SplitLines(r.err).front(), "error: --screen wants WIDTHxHEIGHT in pixels, not big");
}

TEST_F(ConsoleBinary, ScriptFromStandardInput) {
    // Read by the shell's redirection in the flags below. Two frames at the default 1/60 give
    // 0.033.
    std::ofstream(folder.File("stdin.txt")) << "frames 2\ntime\n";
    const ConsoleResult r =
        RunBinary("--headless --script - <'" + folder.File("stdin.txt") + "'", std::nullopt);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (Lines{"time=0.033 timeScale=1.000 frame=2 unscaledTime=0.033"}));
}

TEST_F(ConsoleBinary, HelpPrintsUsage) {
    const ConsoleResult r = RunBinary("--help", std::nullopt);
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.front().rfind("usage: dunkavor", 0), 0u);
}

TEST_F(ConsoleBinary, HelpListsTheAdAndConsentFlags) {
    const ConsoleResult r = RunBinary("--help", std::nullopt);
    std::string text;
    // Joins the lines again, so a flag is found wherever the help prints it.
    for (const std::string& line : r.out)
        text += line + "\n";
    for (const char* flag : {"--ad-fill-rate R", "--ad-load-delay S", "--ad-reward-seconds S",
                             "--consent-status STATUS", "--consent-reset"})
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
}

// The start-up's language and region paths, driven headless by the host's report: language 1 meets
// the terms (refusing them quits, status 0), another language goes straight on; an EU country gets the
// consent popup of the consent scene (Back there quits), another country does not.
TEST_F(ConsoleBinary, StartUpFollowsTheLanguageAndCountryTheHostReports) {
    // Where a script ends in bogus, the quit must come first: otherwise the unknown command would
    // turn status 0 into 2. The expected list is the entire output, so a quit that is not asked
    // for would show up as an extra line.
    const struct {
        const char* flags;
        const char* script;
        Lines out;
    } cases[] = {
        {"--language 1 --country kr",
         "scene 0\nseconds 2\nscene\nget iLanguageCode\nget sNation\nclick AgreeRefuse\nframes 9\nbogus\n",
         {"scene=1", "iLanguageCode=1", "sNation=kr", "quit_requested=true"}},
        {"--language 1",
         "scene 0\nseconds 2\nclick AgreeAccept\nseconds 1\nscene\nget bIsAgree\nget sNation\n",
         {"scene=3", "bIsAgree=True", "sNation=none"}},
        {"--language 3", "scene 0\nseconds 2\nscene\nget iLanguageCode\n", {"scene=3", "iLanguageCode=3"}},
        {"", "scene 0\nseconds 2\nscene\nget sNation\n", {"scene=3", "sNation="}},
        {"--country DE",
         "scene 6\nframes 3\ncall GdprManager checkGdprOn\nscene 6\nframes 3\nscene\nactive GdprPopup\nkey "
         "back\nframes 2\nbogus\n",
         {"scene=6", "GdprPopup active=true", "quit_requested=true"}},
        {"--country us",
         "scene 6\nframes 3\ncall GdprManager checkGdprOn\nscene 6\nframes 3\nscene\n",
         {"scene=3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The cases share one data folder, so it is emptied first. Otherwise the language,
        // agreement or country saved by one case would decide the path of the next.
        std::filesystem::remove_all(folder.File("data"));
        const ConsoleResult r = RunBinary(std::string("--headless ") + c.flags, std::string(c.script));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

// The game state a recording ends with: its closing comment lines, without the save file's path
// (the replay's data folder differs).
Lines RecordedEndState(const std::string& recording) {
    // Ignores comments until the marker line, which is itself left out. After it "# iCoin=5"
    // becomes "iCoin=5", and the "# _fullPath=" line is dropped. A recording without the marker
    // gives an empty list.
    Lines state;
    bool atEnd = false;
    for (const std::string& line : SplitLines(recording)) {
        if (line.rfind("# The recorded run ended", 0) == 0)
            atEnd = true;
        else if (atEnd && line.rfind("# ", 0) == 0 && line.rfind("# _fullPath=", 0) != 0)
            state.push_back(line.substr(2));
    }
    return state;
}

// Does the same for lines a program printed, which have no "# " in front. It works on a copy, so
// the caller's result is unchanged.
Lines WithoutSavePath(Lines lines) {
    std::erase_if(lines, [](const std::string& line) { return line.rfind("_fullPath=", 0) == 0; });
    return lines;
}

// Reads bytes as they are, so two files compare exactly. A file that cannot be opened gives empty
// text, and two missing files would then look equal.
std::string FileText(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// A run of the autoplay bot recorded, then replayed headless in an empty folder of its own: the same
// save file and the same game state at the end, for the challenge and for versus.
TEST_F(ConsoleBinary, RecordedAutoplayReplaysToTheSameSaveAndState) {
    for (const char* mode : {"challenge", "versus"}) {
        SCOPED_TRACE(mode);
        // The first letter of the mode, c or v, keeps the recordings and data folders of the two
        // rounds apart.
        const std::string recording = folder.File(std::string("run_") + mode[0] + ".dks");
        const ConsoleResult played = RunBinary(std::string("--headless --frame-ms 12 --seed 5 --autoplay ") +
                                                   mode + " --runs 1 --record '" + recording + "'",
                                               std::nullopt, std::string("played_") + mode[0]);
        ASSERT_EQ(played.status, 0) << played.err;
        const std::string text = FileText(recording);
        const Lines recordedState = RecordedEndState(text);
        // Guards the comparison below, which would also hold for two empty lists if the end state
        // were not written.
        ASSERT_GT(recordedState.size(), 30u) << text.substr(0, 2000);
        const ConsoleResult replayed =
            RunBinary("--replay '" + recording + "'", std::nullopt, std::string("replayed_") + mode[0]);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        // The replay prints its end state on standard output, and it must match the closing
        // comments of the recording line by line.
        EXPECT_EQ(WithoutSavePath(replayed.out), recordedState);
        const std::string save = "/BasketBallDataSave.xml";
        const std::string playedSave = FileText(folder.File(std::string("played_") + mode[0]) + save);
        // Without this check, two missing save files would count as the same.
        ASSERT_FALSE(playedSave.empty());
        EXPECT_EQ(FileText(folder.File(std::string("replayed_") + mode[0]) + save), playedSave);
    }
}

// A headless script's own actions (set, call, click, clock) go into its recording too.
TEST_F(ConsoleBinary, RecordedScriptReplaysItsConsoleActions) {
    const std::string recording = folder.File("script_run.dks");
    const ConsoleResult played =
        RunBinary("--headless --record '" + recording + "'",
                  std::string("clock 2024-05-06 07:08:09\nscene 3\nframes 30\nset iCoin 4321\n"
                              "click Stage_1\nframes 3\nclick StartBt\nframes 60\nflick 360 133 360 440 "
                              "3\nframes 100\nkey back\nframes 5\nset iDiamond 77\ndump\n"));
    ASSERT_EQ(played.status, 0) << played.err;
    const ConsoleResult replayed = RunBinary("--replay '" + recording + "'", std::nullopt, "replayed");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // The dump at the end prints the state, and the replay has to print the same. The save path
    // differs because the replay has its own folder.
    EXPECT_EQ(WithoutSavePath(replayed.out), WithoutSavePath(played.out));
    EXPECT_EQ(WithoutSavePath(replayed.out), RecordedEndState(FileText(recording)));
    // The first run used the default folder name "data", the replay an empty one, so an equal save
    // file must have been produced by the replay itself.
    EXPECT_EQ(FileText(folder.File("replayed") + "/BasketBallDataSave.xml"),
              FileText(folder.File("data") + "/BasketBallDataSave.xml"));
}

TEST_F(ConsoleBinary, RecordingThatCannotBeWrittenExitsWithTheReason) {
    // The folder does not exist, so the recording cannot be opened and the run must end with
    // status 2 instead of playing on without one.
    const ConsoleResult r =
        RunBinary("--headless --record /nonexistent/folder/run.dks", std::string("frames 1\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "error: cannot write the recording /nonexistent/folder/run.dks\n");
}

} // namespace
