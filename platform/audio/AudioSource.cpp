/*
 * Keeps one main voice and a list of one-shot voices, and passes volume, mute and stop requests on
 * to the backend that plays them. Volume and mute are also stored here, so they apply to sounds
 * started later. Becoming inactive or being destroyed stops both kinds of voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace dk {

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    // With nothing sounding the stored value is enough. Returning here also avoids AudioOf, which
    // would install the null backend if none was set yet.
    if (!m_voice && m_oneShots.empty())
        return;
    AudioBackend& backend = AudioOf(engine());
    if (m_voice)
        backend.SetVolume(m_voice, m_volume);
    for (const OneShot& shot : m_oneShots)
        backend.SetVolume(shot.voice, OneShotVolume(shot.volumeScale));
}

// The product is clamped again because the scale may exceed 1: volume 0.8 with scale 2 gives 1,
// not 1.6.
float AudioSource::OneShotVolume(float volumeScale) const {
    return std::clamp(m_volume * volumeScale, 0.0f, 1.0f);
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ForEachVoice([mute](AudioBackend& backend, VoiceId voice) { backend.SetMute(voice, mute); });
}

void AudioSource::SetClip(const std::string& path) {
    clip = path.empty() ? nullptr : engine().resources().LoadClip(path);
}

std::string AudioSource::ClipPath() const {
    return clip ? clip->path : std::string();
}

void AudioSource::Play() {
    if (!IsActive()) {
        engine().log().Write("audio source " + gameObject().Name() + ": cannot play while inactive");
        return;
    }
    AudioBackend& backend = AudioOf(engine());
    if (m_voice)
        backend.Stop(m_voice);
    // Without a clip the earlier voice has still been stopped, and the id becomes 0 so that
    // IsPlaying() reports false.
    m_voice = clip ? backend.Play(clip, VoiceSettings{m_volume, loop, m_mute, gameObject().Name()}) : 0;
}

void AudioSource::Stop() {
    if (m_voice)
        AudioOf(engine()).Stop(m_voice);
    m_voice = 0;
}

bool AudioSource::IsPlaying() const {
    return m_voice != 0 && AudioOf(engine()).IsPlaying(m_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot)
        return;
    if (!IsActive()) {
        engine().log().Write("audio source " + gameObject().Name() + ": cannot play while inactive");
        return;
    }
    AudioBackend& backend = AudioOf(engine());
    // Keep only the one-shots still sounding, so the list stays short.
    std::erase_if(m_oneShots, [&backend](const OneShot& shot) { return !backend.IsPlaying(shot.voice); });
    const VoiceSettings settings{OneShotVolume(volumeScale), false, m_mute, gameObject().Name()};
    // A result of 0 means nothing was started, so there is no voice to track. The scale is kept
    // with the voice so that SetVolume can work out the product anew.
    if (const VoiceId voice = backend.Play(std::move(oneShot), settings))
        m_oneShots.push_back({voice, volumeScale});
}

void AudioSource::Enabled() {
    if (playOnAwake)
        Play();
}

void AudioSource::Disabled() {
    StopAll();
}

void AudioSource::Destroyed() {
    StopAll();
}

// Forgetting the ids makes a second call do nothing, so Disabled followed by Destroyed is
// harmless.
void AudioSource::StopAll() {
    ForEachVoice([](AudioBackend& backend, VoiceId voice) { backend.Stop(voice); });
    m_voice = 0;
    m_oneShots.clear();
}

void AudioSource::ForEachVoice(const std::function<void(AudioBackend&, VoiceId)>& action) {
    if (!m_voice && m_oneShots.empty())
        return;
    AudioBackend& backend = AudioOf(engine());
    if (m_voice)
        action(backend, m_voice);
    for (const OneShot& shot : m_oneShots)
        action(backend, shot.voice);
}

} // namespace dk
