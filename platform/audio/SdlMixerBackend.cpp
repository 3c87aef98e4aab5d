#include "platform/audio/SdlMixerBackend.h"

#include "platform/engine/Services.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace dk {

namespace {
constexpr int kRate = 22050; // the clips are made at this rate; the mixer converts anything else
}

std::shared_ptr<SdlMixerBackend> SdlMixerBackend::Open(Log& log) {
    std::shared_ptr<SdlMixerBackend> backend(new SdlMixerBackend(log));
    if (!backend->OpenDevice()) {
        log.Write("audio: no output device, playing silently");
        return nullptr;
    }
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    CloseDevice();
}

bool SdlMixerBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m_device = OpenedDevice();
    m_open = true;
    return true;
}

uint32_t SdlMixerBackend::OpenedDevice() {
    // SDL_mixer keeps its device id to itself; it is the one device of ours that runs (SDL numbers
    // them from 1 and has at most 16 open). 0 when none is found: then every change reopens.
    constexpr uint32_t kMaxDevices = 16;
    for (uint32_t id = 1; id <= kMaxDevices; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            return id;
    return 0;
}

void SdlMixerBackend::CloseDevice() {
    if (!m_open)
        return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : m_chunks)
        Mix_FreeChunk(chunk);
    m_chunks.clear();
    std::fill(m_channelOwner.begin(), m_channelOwner.end(), 0);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_device = 0;
}

void SdlMixerBackend::DevicesChanged() {
    // A device that vanished under us shows as stopped. The legacy status (SDL_GetAudioStatus) asks
    // about a device the mixer never opens, and a reopen posts a device-added event of its own, so
    // asking that one reopened on every event, each posting the next.
    if (!m_open || m_device == 0 || SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED)
        Reopen();
}

void SdlMixerBackend::Reopen() {
    CloseDevice();
    if (!OpenDevice()) {
        m_log.Write("audio: output device lost, playing silently until one comes back");
        return;
    }
    m_log.Write("audio: output device reopened");
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        it->second.channel = -1;
        if (it->second.settings.loop && Start(it->first) >= 0)
            ++it;
        else
            it = m_voices.erase(it);
    }
}

Mix_Chunk* SdlMixerBackend::Chunk(const AudioClip& clip) {
    auto it = m_chunks.find(clip.filePath);
    if (it != m_chunks.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.filePath.c_str());
    if (!chunk)
        m_log.Write("audio: cannot decode " + clip.path + ": " + Mix_GetError());
    m_chunks.emplace(clip.filePath, chunk);
    return chunk;
}

int SdlMixerBackend::Start(VoiceId id) {
    Voice& voice = m_voices.at(id);
    Mix_Chunk* chunk = Chunk(*voice.clip);
    if (!chunk)
        return -1;
    const int channel = Mix_PlayChannel(-1, chunk, voice.settings.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return -1;
    const VoiceId previous = m_channelOwner[static_cast<size_t>(channel)];
    if (previous && previous != id)
        m_voices.erase(previous); // its sound had ended; the channel was free again
    m_channelOwner[static_cast<size_t>(channel)] = id;
    voice.channel = channel;
    ApplyVolume(id);
    return channel;
}

void SdlMixerBackend::ApplyVolume(VoiceId id) {
    const Voice& voice = m_voices.at(id);
    if (voice.channel < 0)
        return;
    const float volume = voice.settings.mute ? 0.0f : std::clamp(voice.settings.volume, 0.0f, 1.0f);
    Mix_Volume(voice.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

VoiceId SdlMixerBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->Empty() || (!m_open && !settings.loop))
        return 0; // without a device only music is kept, to start when one comes back
    const VoiceId id = m_nextVoice++;
    m_voices[id] = Voice{std::move(clip), settings, -1};
    if (m_open && Start(id) < 0)
        m_voices.erase(id);
    return m_voices.count(id) ? id : 0;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end())
        return;
    const int channel = it->second.channel;
    if (m_open && channel >= 0 && m_channelOwner[static_cast<size_t>(channel)] == voice) {
        Mix_HaltChannel(channel);
        m_channelOwner[static_cast<size_t>(channel)] = 0;
    }
    m_voices.erase(it);
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || !m_open)
        return false;
    const int channel = it->second.channel;
    return channel >= 0 && m_channelOwner[static_cast<size_t>(channel)] == voice && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end())
        return;
    it->second.settings.volume = volume;
    if (m_open)
        ApplyVolume(voice);
}

void SdlMixerBackend::SetMute(VoiceId voice, bool mute) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end())
        return;
    it->second.settings.mute = mute;
    if (m_open)
        ApplyVolume(voice);
}

} // namespace dk
