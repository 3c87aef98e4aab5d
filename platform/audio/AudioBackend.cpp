/*
 * Looks up the engine's audio service on each call and registers a silent backend when the lookup
 * finds none.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"

namespace dk {

AudioBackend& AudioOf(Engine& engine) {
    if (AudioBackend* backend = engine.Service<AudioBackend>())
        return *backend;
    auto fallback = std::make_shared<NullAudioBackend>(engine.time());
    engine.SetService<AudioBackend>(fallback);
    return *fallback;
}

} // namespace dk
