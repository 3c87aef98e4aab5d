#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace dk {
class Engine;
}

namespace app {

struct ConsoleRun;

// One console command: its usage line and its body. The body writes "key=value" lines to out and
// returns false with a reason in `error` when it fails.
struct ConsoleCommand {
    std::string usage;
    std::function<bool(ConsoleRun& run, const std::vector<std::string>& args, std::string& error)> body;
    // Words allowed after the command name; a line outside the range fails with "usage: " + usage
    // before the body runs. maxArgs -1: any number.
    int minArgs = 0;
    int maxArgs = -1;
    // The command changes the game between frames where a run recorder cannot see it (click, call,
    // set ...): a recorded run writes its line into the recording.
    bool recorded = false;
};

// The table of every console command, in one place: adding a command is one Add call.
class CommandTable {
public:
    void Add(const std::string& name, ConsoleCommand command) { m_commands[name] = std::move(command); }
    const ConsoleCommand* Find(const std::string& name) const {
        auto it = m_commands.find(name);
        return it == m_commands.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ConsoleCommand>& All() const { return m_commands; }

private:
    std::map<std::string, ConsoleCommand> m_commands;
};

// State of one script run, handed to every command.
struct ConsoleRun {
    dk::Engine& engine;
    std::ostream& out;
    float frameSeconds;          // fixed real frame time of the run
    bool quit = false;           // set by "quit", or when the game asked to quit
    std::function<void(float seconds)> frame{}; // runs one frame (and renders, with a window)
    std::function<bool(const std::string& file, std::string& error)> screenshot{}; // only with a window
    // Changes the screen size; without it the engine's screen is set (headless).
    std::function<bool(int width, int height, std::string& error)> resize{};
    const CommandTable* commands = nullptr; // the table of the running script (set by RunScript)
    uint32_t soundsSeen = 0;                // audio voice of the newest play "sounds" has printed
    bool quitReported = false;              // "quit_requested=true" was printed
};

// Runs count frames of run.frameSeconds (or `seconds`) through run.frame (or straight on the engine
// when the run has none). When the game asks to quit, prints "quit_requested=true", ends the script
// and runs no more frames, as the app would close.
void RunFrames(ConsoleRun& run, int count);
void RunFrames(ConsoleRun& run, int count, float seconds);

// Commands of the engine layer (scene, frames, click, touch ...).
void AddEngineCommands(CommandTable& table);
// Commands of the game state (set, get, dump).
void AddStateCommands(CommandTable& table);
// Commands of what a player sees and hears (sounds, inspect).
void AddLookCommands(CommandTable& table);
// Commands of the host bridge (host, sent, answer).
void AddHostCommands(CommandTable& table);
// Every command of the game.
CommandTable MakeCommandTable();

// Runs a script, one command per line; "#" at the start of a word begins a comment. Returns 0 when it
// finished (or met "quit"), 2 when a line failed, after printing "error: line N: WHY" to err.
int RunScript(ConsoleRun& run, std::istream& script, std::ostream& err, const CommandTable& table);

} // namespace app
