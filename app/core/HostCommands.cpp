#include "app/core/Console.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"

#include <ostream>

namespace app {

namespace {

// host OBJECT METHOD TEXT...: delivers one host callback now, between frames, as the host's mailbox
// would at the start of a frame; other mail waits for the next frame. Prints how many behaviours
// received it.
bool HostCallback(ConsoleRun& run, const std::vector<std::string>& args, std::string& error) {
    if (args.size() < 2) {
        error = "usage: host OBJECT METHOD [TEXT]";
        return false;
    }
    std::string text;
    for (size_t i = 2; i < args.size(); ++i)
        text += (i > 2 ? " " : "") + args[i];
    run.out << "delivered=" << dk::RunHostCallback(run.engine, args[0], args[1], text) << "\n";
    return true;
}

// answer METHOD [TEXT]: what the host answers to the app call METHOD from now on (a recorded run's
// device identifier and country, say).
bool Answer(ConsoleRun& run, const std::vector<std::string>& args, std::string& error) {
    dk::RecordingHost* host = dk::RecordingHostOf(run.engine);
    if (!host || host->Inner()) {
        error = "the installed host gives its own answers";
        return false;
    }
    std::string text;
    for (size_t i = 1; i < args.size(); ++i)
        text += (i > 1 ? " " : "") + args[i];
    host->answers[args[0]] = text;
    return true;
}

// sent: the message texts the game sent to the host since the previous "sent".
bool SentMessages(ConsoleRun& run, const std::vector<std::string>& args, std::string& error) {
    if (!args.empty()) {
        error = "usage: sent";
        return false;
    }
    dk::RecordingHost* host = dk::RecordingHostOf(run.engine);
    if (!host) {
        error = "the installed host does not record its messages";
        return false;
    }
    for (const std::string& text : host->TakeNewMessages())
        run.out << "sent=" << text << "\n";
    return true;
}

} // namespace

void AddHostCommands(CommandTable& table) {
    table.Add("host", {"host OBJECT METHOD [TEXT]  (delivers one host callback now; prints delivered=N)",
                       HostCallback});
    table.Add("answer",
              {"answer METHOD [TEXT]  (what the host answers to that app call from now on)", Answer, 1});
    table.Add("sent", {"sent", SentMessages});
}

} // namespace app
