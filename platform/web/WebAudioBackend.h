#pragma once

#include "platform/audio/AudioBackend.h"

namespace dk {

// Sound in the browser through Web Audio (platform/web/web_library.js): each clip file is decoded
// once by the browser (OGG and WAV alike), each voice is a buffer source through its own gain. The
// page resumes the audio context on the first touch, as browsers start sound only after a gesture;
// voices started before it play from then on. A clip the browser cannot decode ends at once.
class WebAudioBackend : public AudioBackend {
public:
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
};

} // namespace dk
