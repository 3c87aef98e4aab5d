#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace dk {

class Log;

// Plays clips through SDL_mixer, one mixer channel per voice (desktop build only). Looping voices
// are the music; a mute sets the channel's volume to 0 and lets it run on.
//
// When the output device goes away, Reopen() closes and reopens the mixer: looping voices start
// again from the top, one-shots are dropped. While no device can be opened every call is silent and
// voices count as finished.
class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the default output device; null (with a log line, not an error) when there is none, so
    // the caller keeps the null backend.
    static std::shared_ptr<SdlMixerBackend> Open(Log& log);
    ~SdlMixerBackend() override;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;

    // The set of output devices changed: reopen when ours is gone or when we had none.
    void DevicesChanged();
    void Reopen();
    bool DeviceOpen() const { return m_open; }

private:
    explicit SdlMixerBackend(Log& log) : m_log(log) {}
    bool OpenDevice();
    static uint32_t OpenedDevice();
    void CloseDevice();
    Mix_Chunk* Chunk(const AudioClip& clip);
    int Start(VoiceId id); // the channel, or -1
    void ApplyVolume(VoiceId id);

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        int channel = -1;
    };
    Log& m_log;
    bool m_open = false;
    uint32_t m_device = 0; // SDL's id of the device the mixer opened
    VoiceId m_nextVoice = 1;
    std::map<VoiceId, Voice> m_voices;
    std::vector<VoiceId> m_channelOwner = std::vector<VoiceId>(kChannels, 0);
    std::map<std::string, Mix_Chunk*> m_chunks; // by file
};

} // namespace dk
