#pragma once

#include <cstdint>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dk {
class Engine;
}

namespace app {

struct DesktopOptions;
struct GameOptions;

// Writes what drives a run as a console script that replays it frame for frame: the seed, the start
// clock and screen size, then, frame by frame, what reached the game before each frame (host
// callbacks and host answers, console actions such as click, call and set, a changed screen size, the
// touch where it differs from the finger carried on, the back key) and the frame's real time
// ("frames N SECONDS", equal frames in one line). The file ends with the game state the run ended in,
// as comment lines, to compare with what a replay prints.
//
// The recorder sees frames through the engine's afterFrame and host callbacks through the host
// watcher, so every front end records alike; front ends report what those cannot see (a scene load
// they ask for, the UI event system they install) with RecordAction. A clock that follows the system
// is set to the system's time when recording starts, so that the recorded run and its replay count
// time alike (from then on it runs with the frames' real time).
class RunRecorder {
public:
    // Starts recording the engine's run into `path`: null, with a reason, when the file cannot be
    // written. `source` names what drives the run ("window", "headless", "autoplay").
    static std::shared_ptr<RunRecorder> Start(dk::Engine& engine, const std::string& path,
                                              const std::string& source, uint32_t seed, std::string& error);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // A console line that changes the game between frames where the taps cannot see it; it is
    // written before the next frame.
    void Action(const std::string& line);
    // Follows the answers of the engine's recording host (again after a front end installs its own).
    void WatchHost();
    // Writes what is still pending and the closing game state; later frames are not recorded.
    void Finish();

private:
    struct Finger {
        bool down = false; // a finger is on the screen (any phase)
        int phase = 0;
        glm::vec2 position{0.0f};
        bool operator==(const Finger&) const = default;
    };

    RunRecorder(dk::Engine& engine, std::ofstream file);
    void AfterFrame();
    void WriteFrames();
    void NoteAnswer(const std::string& method, const std::string& answer);

    dk::Engine& m_engine;
    std::ofstream m_file;
    std::vector<std::string> m_pending;           // lines for before the next frame
    std::map<std::string, std::string> m_answers; // last recorded answer per app method
    Finger m_finger;
    int m_width = 0;
    int m_height = 0;
    float m_runSeconds = 0.0f; // frame time of the frames not yet written
    long long m_runCount = 0;
    long long m_runFirstFrame = 0; // frame number of the first of them
    bool m_finished = false;
};

// With --record, makes the game's engine record its run from its creation on (`source` as in Start);
// false, with a reason, when the file cannot be written. Without --record it does nothing.
bool PrepareRecording(const DesktopOptions& options, const std::string& source, GameOptions& game,
                      std::string& error);

// The engine's run recorder, or null when its run is not recorded.
RunRecorder* RecorderOf(dk::Engine& engine);
// Hands a line to the engine's run recorder, when there is one.
void RecordAction(dk::Engine& engine, const std::string& line);
// Ends the engine's recording, when there is one (front ends call it when the run is over).
void FinishRecording(dk::Engine& engine);

// A float as the shortest text that reads back as the same float.
std::string ExactText(float value);

} // namespace app
