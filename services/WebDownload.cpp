/*
 * Runs one download as a coroutine, from the request to the finished file. Failures of the request
 * or of the write are logged and end the sequence; an empty answer ends it without a log line.
 */
#include "services/WebDownload.h"

#include "platform/engine/Engine.h"
#include "platform/net/WebClient.h"
#include "state/DurableFile.h"

#include <memory>

// The texts are taken by value because the coroutine goes on after the caller's arguments are
// gone; engine is a reference and must outlive the sequence.
dk::Sequence DownloadToFile(dk::Engine& engine, std::string url, std::string path, std::string who,
                            bool waitFrameAfter) {
    std::shared_ptr<dk::WebRequest> request = dk::WebClientOf(engine).Get(url);
    dk::WaitUntil finished{[request] { return request->IsDone(); }}; // named: see WaitUntil
    co_await std::move(finished);
    if (!request->Succeeded()) {
        engine.log().Write(who + " - download of " + url + " failed: " + request->error());
        co_return;
    }
    if (request->bytes().empty())
        co_return; // nothing downloaded: nothing written
    std::string error;
    if (!WriteFileAtomically(path, request->bytes(), &error)) {
        engine.log().Write(who + " - " + path + " could not be written: " + error);
        co_return;
    }
    request.reset();
    if (waitFrameAfter)
        co_await dk::WaitFrames{1};
}
