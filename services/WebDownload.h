#pragma once

#include "platform/engine/Sequence.h"

#include <string>

namespace dk {
class Engine;
}

// A timed sequence shared by the file loaders: GET url and wait until it has finished; when it
// succeeded with at least one byte, write the bytes to path, replacing an existing file in one step.
// A failed or empty download writes nothing, so an older file stays. `who` begins the log lines. With
// waitFrameAfter the sequence ends one frame after the request was released.
dk::Sequence DownloadToFile(dk::Engine& engine, std::string url, std::string path, std::string who,
                            bool waitFrameAfter);
