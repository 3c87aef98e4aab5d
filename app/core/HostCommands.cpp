#include "app/core/Console.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"

#include <ostream>

namespace app {

namespace {

// host OBJECT METHOD TEXT...: hands a host callback to the game thread as the host does (through the
// mailbox) and delivers it at once, between frames; prints how many behaviours received it.
bool HostCallback(ConsoleRun& run, const std::vector<std::string>& args, std::string& error) {
    if (args.size() < 2) {
        error = "usage: host OBJECT METHOD [TEXT]";
        return false;
    }
    std::string text;
    for (size_t i = 2; i < args.size(); ++i)
        text += (i > 2 ? " " : "") + args[i];
    dk::Engine& engine = run.engine;
    int delivered = 0;
    engine.mailbox().Post([&engine, &delivered, object = args[0], method = args[1], text] {
        delivered = dk::RunHostCallback(engine, object, method, text);
    });
    engine.mailbox().Drain();
    run.out << "delivered=" << delivered << "\n";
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
    table.Add("host", {"host OBJECT METHOD [TEXT]", HostCallback});
    table.Add("sent", {"sent", SentMessages});
}

} // namespace app
