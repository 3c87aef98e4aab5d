#pragma once

#include "platform/engine/Resources.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace dk {

class Engine;

// A sound being played by a backend; 0 is no voice.
using VoiceId = uint32_t;

struct VoiceSettings {
    float volume = 1.0f; // 0..1
    bool loop = false;   // repeat until stopped (music)
    bool mute = false;   // silent but still playing and advancing
    // Name of the object whose source plays it, for the backends that record plays; only valid
    // during the Play call.
    std::string_view source{};
};

// Where audio sources send their sounds: the desktop mixer, or the null backend in headless runs.
// All calls come from the game thread. Unknown or finished voices are ignored by every call.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip on a new voice; returns 0 when the clip cannot be played at all.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True until a non-looping voice reaches the clip's end, or the voice is stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Muting keeps the voice playing, so unmuting resumes where it has got to.
    virtual void SetMute(VoiceId voice, bool mute) = 0;
};

// The engine's audio backend; when none was installed, a NullAudioBackend on the engine's clock is
// installed on first use, so every audio source of that engine shares it.
AudioBackend& AudioOf(Engine& engine);

} // namespace dk
