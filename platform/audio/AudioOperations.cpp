/*
 * Binds operation names to AudioSource member functions. The strings are the lookup keys, so
 * renaming a method here does not change what scripts must write.
 */
#include "platform/audio/AudioOperations.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Operations.h"

namespace dk {

void RegisterAudioOperations(OperationRegistry& registry) {
    registry.Add<AudioSource>("AudioSource", "Play", &AudioSource::Play);
    registry.Add<AudioSource>("AudioSource", "Stop", &AudioSource::Stop);
    registry.Add<AudioSource>("AudioSource", "SetClip", &AudioSource::SetClip);
    registry.Add<AudioSource>("AudioSource", "SetMute", &AudioSource::SetMute);
}

} // namespace dk
