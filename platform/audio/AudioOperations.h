#pragma once

namespace dk {

class OperationRegistry;

// Operations of audio sources reachable by name (console scripts, scene data).
void RegisterAudioOperations(OperationRegistry& registry);

} // namespace dk
