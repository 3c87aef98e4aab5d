/*
 * Records a run by buffering input lines and merging equal frames. Start opens the file, writes
 * the starting conditions and hooks into the engine; from then on callbacks, host answers and
 * RecordAction add lines to m_pending. After a frame, AfterFrame adds what it sees in screen and
 * input, then either counts the frame into the current run of equal frames or writes that run and
 * the pending lines and opens a new one. Order in the file is therefore order of effect: lines
 * stand before the frames they act on. Finish closes the file with the game state, and later input
 * is ignored.
 */
#include "app/core/RunRecorder.h"

#include "app/core/GameSetup.h"
#include "app/core/Options.h"
#include "platform/engine/Engine.h"
#include "platform/host/RecordingHost.h"
#include "state/GameStateFields.h"
#include "state/hDataManager.h"

#include <charconv>
#include <filesystem>

namespace app {

namespace {

// Indexed by the number of a dk::TouchPhase, so the order has to follow that enum.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

// A console line carries a text as words joined by single spaces, and "#" starts a comment: texts
// with other spacing, line breaks or a word starting with "#" do not come back exactly.
bool SurvivesAsWords(const std::string& text) {
    if (text.empty())
        return true;
    if (text.front() == ' ' || text.back() == ' ' || text.front() == '#')
        return false;
    // Splitting into words would shrink two spaces to one, and " #" would cut the text: "a #b"
    // would come back as "a", whereas "a#b" is kept whole.
    return text.find_first_of("\t\r\n") == std::string::npos && text.find("  ") == std::string::npos &&
           text.find(" #") == std::string::npos;
}

bool IsDown(int phase) {
    return phase != static_cast<int>(dk::TouchPhase::Ended) &&
           phase != static_cast<int>(dk::TouchPhase::Canceled);
}

} // namespace

// to_chars without a precision gives the shortest exact form, such as "0.1" for 0.1f. This matters
// for frame times and touch positions, where a rounded value could make the replay drift from the
// run.
std::string ExactText(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::shared_ptr<RunRecorder> RunRecorder::Start(dk::Engine& engine, const std::string& path,
                                                const std::string& source, uint32_t seed,
                                                std::string& error) {
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        error = "cannot write the recording " + path;
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<RunRecorder> recorder(new RunRecorder(engine, std::move(file)));
    engine.SetService<RunRecorder>(recorder);

    std::ofstream& out = recorder->m_file;
    out << "# A dunkavor run recorded from the " << source << ". Replay it with\n"
        << "#   dunkavor --headless --replay THIS_FILE   (or --script THIS_FILE)\n"
        << "# which plays it frame for frame and prints the game state it ends with (the last lines here).\n";
    std::error_code ec;
    if (std::filesystem::exists(engine.paths().persistentDataPath + "/BasketBallDataSave.xml", ec))
        out << "# The run started with a save file: replay it with a copy of that data folder "
               "(--data-dir).\n";
    else
        out << "# The run started without a save file: replay it in an empty data folder.\n";

    // The run and its replay count time alike only on a set clock.
    const dk::DateTime now = engine.clock().Now();
    engine.clock().Set(now);
    out << "seed " << seed << "\nclock " << now.ToString() << '\n';
    // Remembering the size written here keeps the first AfterFrame from repeating the resize line
    // unless the size has changed meanwhile.
    recorder->m_width = engine.screen().width;
    recorder->m_height = engine.screen().height;
    out << "resize " << recorder->m_width << 'x' << recorder->m_height << '\n';

    // The hooks below hold a plain pointer and do not keep the recorder alive, so it must exist
    // for as long as frames and host callbacks can arrive.
    RunRecorder* raw = recorder.get();
    // The earlier hook is kept and called after the recorder, so whatever it does falls after the
    // frame just recorded. It may be empty, hence the test before the call.
    auto before = std::move(engine.afterFrame);
    engine.afterFrame = [raw, before = std::move(before)] {
        raw->AfterFrame();
        if (before)
            before();
    };
    auto watcher = std::make_shared<dk::HostCallbackWatcher>();
    watcher->seen = [raw](bool toType, const std::string& address, const std::string& method,
                          const std::string& text) {
        if (!SurvivesAsWords(text))
            raw->Action("# the next text is not replayed exactly (its spacing, a line break or a #)");
        // A callback to a type replays as the console's call on that type.
        raw->Action((toType ? "call " : "host ") + address + " " + method + (text.empty() ? "" : " " + text));
    };
    dk::WatchHostCallbacks(engine, watcher);
    recorder->WatchHost();
    return recorder;
}

RunRecorder::RunRecorder(dk::Engine& engine, std::ofstream file)
    : m_engine(engine), m_file(std::move(file)) {}

// Without a Finish, what was gathered is still saved: first the open run of frames, then the lines
// that came after it. The game state is left out here.
RunRecorder::~RunRecorder() {
    if (!m_finished) {
        WriteFrames();
        for (const std::string& line : m_pending)
            m_file << line << '\n';
        m_file << "# the recording stopped before the run ended\n";
    }
}

void RunRecorder::Action(const std::string& line) {
    if (!m_finished)
        m_pending.push_back(line);
}

void RunRecorder::WatchHost() {
    if (dk::RecordingHost* host = dk::RecordingHostOf(m_engine))
        host->onAnswer = [this](const std::string& method, const std::string& answer) {
            NoteAnswer(method, answer);
        };
}

void RunRecorder::NoteAnswer(const std::string& method, const std::string& answer) {
    // An answer holds until a different one comes, so repeats are dropped: kr, kr, us for one
    // method gives two lines. Looking it up with find keeps a first, empty answer apart from a
    // method not heard before.
    auto it = m_answers.find(method);
    if (it != m_answers.end() && it->second == answer)
        return;
    m_answers[method] = answer;
    Action("answer " + method + (answer.empty() ? "" : " " + answer));
}

void RunRecorder::AfterFrame() {
    if (m_finished)
        return;
    const dk::Screen& screen = m_engine.screen();
    if (screen.width != m_width || screen.height != m_height) {
        m_width = screen.width;
        m_height = screen.height;
        Action("resize " + std::to_string(m_width) + "x" + std::to_string(m_height));
    }
    const dk::Input& input = m_engine.input();
    if (input.BackPressed())
        Action("key back");
    // A frame without a statement carries the finger on: down becomes stationary, up goes away.
    Finger carried;
    // With a finger that began and then rests in place, the next frame equals `carried` and needs
    // no line. After "ended", `carried` is a default Finger, equal to an empty screen, so the
    // release needs no "touch none" either.
    if (m_finger.down && IsDown(m_finger.phase))
        carried = {true, static_cast<int>(dk::TouchPhase::Stationary), m_finger.position};
    Finger seen;
    // One finger is recorded: touch 0, whatever the count.
    if (input.TouchCount() > 0)
        seen = {true, static_cast<int>(input.GetTouch(0).phase), input.GetTouch(0).position};
    if (!(seen == carried))
        Action(seen.down ? std::string("touch ") + kPhaseNames[seen.phase] + " " +
                               ExactText(seen.position.x) + " " + ExactText(seen.position.y)
                         : std::string("touch none"));
    m_finger = seen;

    const float seconds = m_engine.time().unscaledDeltaTime;
    // Frames merge when nothing happened and their time is exactly equal. Three quiet frames of
    // 0.016 and then a tap give "frames 3 0.016", the touch line, and a new run that starts with
    // the tap's frame.
    if (m_pending.empty() && m_runCount > 0 && seconds == m_runSeconds) {
        ++m_runCount;
        return;
    }
    // The order matters: the finished run comes first, then the lines that act on the present
    // frame. That frame opens the new run, and its own "frames" line follows when the run closes.
    WriteFrames();
    for (const std::string& line : m_pending)
        m_file << line << '\n';
    m_pending.clear();
    m_runSeconds = seconds;
    m_runCount = 1;
    m_runFirstFrame = m_engine.time().frameCount;
}

void RunRecorder::WriteFrames() {
    // The comment gives the frame number the lines before it act on.
    if (m_runCount > 0)
        m_file << "frames " << m_runCount << ' ' << ExactText(m_runSeconds) << "  # frame " << m_runFirstFrame
               << '\n';
    // Back to zero, so that a second call writes nothing.
    m_runCount = 0;
}

void RunRecorder::Finish() {
    if (m_finished)
        return;
    // Same order as in AfterFrame; lines still pending here came after the last frame.
    WriteFrames();
    for (const std::string& line : m_pending)
        m_file << line << '\n';
    m_pending.clear();
    m_file << "# The recorded run ended after frame " << m_engine.time().frameCount
           << " with this game state:\n";
    if (m_engine.app().QuitRequested())
        m_file << "# quit_requested=true\n";
    // The state is listed if the data manager has been created; a run that ended before that has
    // no field lines.
    if (const hDataManager* record = m_engine.RegisteredSingleton<hDataManager>())
        for (const GameStateFields::Field& field : GameStateFields::All())
            m_file << "# " << field.name << '=' << GameStateFields::Text(*record, field.ref) << '\n';
    m_file.flush();
    // From here on Action and AfterFrame do nothing, a second Finish returns at once, and the
    // destructor adds no note about a stopped recording.
    m_finished = true;
}

bool PrepareRecording(const DesktopOptions& options, const std::string& source, GameOptions& game,
                      std::string& error) {
    if (options.recordPath.empty())
        return true;
    // Opens and empties the file once before the game exists, so that a bad path stops the start
    // with a reason. Start opens it again later; if that fails, the reason goes to the log and the
    // run continues unrecorded.
    if (!std::ofstream(options.recordPath, std::ios::trunc)) {
        error = "cannot write the recording " + options.recordPath;
        return false;
    }
    // Path, source and seed are captured as copies, because the hook runs later, when `options`
    // may be gone.
    game.onCreated = [path = options.recordPath, source, seed = options.seed](dk::Engine& engine) {
        std::string why;
        if (!RunRecorder::Start(engine, path, source, seed, why))
            engine.log().Write("recording: " + why);
    };
    return true;
}

RunRecorder* RecorderOf(dk::Engine& engine) {
    return engine.Service<RunRecorder>();
}

// Front ends may call this without checking for --record: with no recorder the line is dropped.
void RecordAction(dk::Engine& engine, const std::string& line) {
    if (RunRecorder* recorder = RecorderOf(engine))
        recorder->Action(line);
}

void FinishRecording(dk::Engine& engine) {
    if (RunRecorder* recorder = RecorderOf(engine))
        recorder->Finish();
}

} // namespace app
