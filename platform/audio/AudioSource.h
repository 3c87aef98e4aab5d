#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dk {

// Plays clips for its object through the engine's audio backend. Play() replaces whatever the source
// was playing with its clip; PlayOneShot() plays a clip over it without interrupting it. Volume and
// mute changes reach the sounds already playing. Disabling or destroying the source stops its sounds.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;        // applies from the next Play()
    bool playOnAwake = false; // plays the clip each time the source becomes active

    float Volume() const { return m_volume; }
    void SetVolume(float volume); // 0..1, clamped
    bool IsMuted() const { return m_mute; }
    void SetMute(bool mute);

    // Loads the clip by resource path; "" clears it. Does not play.
    void SetClip(const std::string& path);
    std::string ClipPath() const; // "" when there is no clip

    // Starts the clip from its beginning, stopping the source's previous play (not its one-shots).
    // Ignored, with a log line, while the source is inactive; does nothing without a clip.
    void Play();
    // Stops the clip started by Play(); one-shots play out.
    void Stop();
    // The clip started by Play() is still sounding (one-shots do not count).
    bool IsPlaying() const;
    // Plays the clip once at Volume() * volumeScale over whatever the source plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

private:
    void StopAll();
    float OneShotVolume(float volumeScale) const;
    void ForEachVoice(const std::function<void(AudioBackend&, VoiceId)>& action);

    float m_volume = 1.0f;
    bool m_mute = false;
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1.0f; // of Volume(), so that volume changes reach it
    };

    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
};

} // namespace dk
