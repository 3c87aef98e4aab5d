#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Time.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace dk {

class Engine;

// One call of Play, as the null backend saw it.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string clipPath;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    double startedAt = 0.0; // seconds of unscaled game time
};

// Plays nothing and records everything. A voice counts as playing from Play until it is stopped, or
// for a non-looping clip until the clip's length has passed in unscaled game time (sound does not
// follow the time scale). A clip of unknown length (0) is over at once; a missing clip is recorded but
// never playing.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxRecords = 4096; // long headless runs keep only the latest plays

    explicit NullAudioBackend(const Time& time) : m_time(time) {}

    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;

    // --- queries for tests ------------------------------------------------------------------------
    // The most recent plays, oldest first (at most kMaxRecords).
    const std::deque<AudioPlayRecord>& Plays() const { return m_plays; }
    int PlayCount(const std::string& clipPath) const;
    const AudioPlayRecord* LastPlay() const { return m_plays.empty() ? nullptr : &m_plays.back(); }
    // Paths of the clips playing now, in the order they started.
    std::vector<std::string> PlayingClips() const;
    bool IsClipPlaying(const std::string& clipPath) const;
    // Current volume and mute flag of a voice (as last set); false when the voice is unknown or has
    // finished (finished voices are forgotten at the next Play).
    bool VoiceState(VoiceId voice, float& volume, bool& mute) const;
    void ClearRecords() { m_plays.clear(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double startedAt = 0.0;
        bool stopped = false;
    };
    bool Playing(const Voice& voice) const;
    void ForgetFinishedVoices();

    const Time& m_time;
    VoiceId m_nextVoice = 1;
    std::map<VoiceId, Voice> m_voices;
    std::deque<AudioPlayRecord> m_plays;
};

// The engine's backend as a NullAudioBackend, or null when another backend is installed.
NullAudioBackend* NullAudioOf(Engine& engine);

} // namespace dk
