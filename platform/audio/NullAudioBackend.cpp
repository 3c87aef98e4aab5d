#include "platform/audio/NullAudioBackend.h"

#include "platform/engine/Engine.h"

namespace dk {

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip)
        return 0;
    ForgetFinishedVoices();
    const VoiceId id = m_nextVoice++;
    const double now = m_time.unscaledTime;
    m_plays.push_back(AudioPlayRecord{id, clip->path, settings.volume, settings.loop, settings.mute, now});
    if (m_plays.size() > kMaxRecords)
        m_plays.pop_front();
    m_voices[id] = Voice{std::move(clip), settings, now, false};
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end())
        it->second.stopped = true;
}

bool NullAudioBackend::Playing(const Voice& voice) const {
    if (voice.stopped || voice.clip->Empty())
        return false;
    if (voice.settings.loop)
        return true;
    return m_time.unscaledTime - voice.startedAt < static_cast<double>(voice.clip->length);
}

void NullAudioBackend::ForgetFinishedVoices() {
    for (auto it = m_voices.begin(); it != m_voices.end();)
        it = Playing(it->second) ? std::next(it) : m_voices.erase(it);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && Playing(it->second);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end())
        it->second.settings.volume = volume;
}

void NullAudioBackend::SetMute(VoiceId voice, bool mute) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end())
        it->second.settings.mute = mute;
}

int NullAudioBackend::PlayCount(const std::string& clipPath) const {
    int count = 0;
    for (const AudioPlayRecord& play : m_plays)
        count += play.clipPath == clipPath ? 1 : 0;
    return count;
}

std::vector<std::string> NullAudioBackend::PlayingClips() const {
    std::vector<std::string> paths;
    for (const auto& [id, voice] : m_voices) // ids rise with the start order
        if (Playing(voice))
            paths.push_back(voice.clip->path);
    return paths;
}

bool NullAudioBackend::IsClipPlaying(const std::string& clipPath) const {
    for (const auto& [id, voice] : m_voices)
        if (voice.clip->path == clipPath && Playing(voice))
            return true;
    return false;
}

bool NullAudioBackend::VoiceState(VoiceId voice, float& volume, bool& mute) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end())
        return false;
    volume = it->second.settings.volume;
    mute = it->second.settings.mute;
    return true;
}

NullAudioBackend* NullAudioOf(Engine& engine) {
    return dynamic_cast<NullAudioBackend*>(&AudioOf(engine));
}

} // namespace dk
