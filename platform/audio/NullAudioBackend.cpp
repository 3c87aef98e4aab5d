/*
 * Simulates playback by comparing start times with the unscaled clock, without producing sound.
 * Each play goes to two places: a bounded log that keeps history, and a list of voices that holds
 * the current volume, mute and stop state. Finished voices stay in the list until the next Play
 * sweeps them out, so queries test whether a voice is still playing instead of relying on its
 * presence.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <utility>

namespace dk {

namespace {
constexpr size_t kVoicesReserved = 64; // voices alive at once in play stay well below this
} // namespace

void AudioPlayLog::Add(VoiceId voice, const std::string& clipPath, const VoiceSettings& settings,
                       double startedAt) {
    // Besides having nowhere to store a record, a capacity of 0 would make the modulo below divide
    // by zero.
    if (m_capacity == 0)
        return;
    AudioPlayRecord* slot = nullptr;
    if (m_records.size() < m_capacity) {
        if (m_records.capacity() == 0)
            m_records.reserve(m_capacity);
        slot = &m_records.emplace_back();
    } else {
        // With capacity 3 holding A, B, C, a new D overwrites slot 0 and the oldest slot becomes
        // 1, so reading from there gives B, C, D.
        slot = &m_records[m_oldest];
        m_oldest = (m_oldest + 1) % m_capacity;
    }
    // The slot may hold an older record, so every field must be set; a field added to
    // AudioPlayRecord needs a line here too.
    slot->voice = voice;
    slot->clipPath.assign(clipPath); // reuses the slot's buffer
    slot->source.assign(settings.source);
    slot->volume = settings.volume;
    slot->loop = settings.loop;
    slot->mute = settings.mute;
    slot->startedAt = startedAt;
}

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip)
        return 0;
    ForgetFinishedVoices();
    const VoiceId id = m_nextVoice++;
    const double now = m_time.unscaledTime;
    // The log entry reads the clip's path, so it must be written before the clip is moved into the
    // voice below.
    m_plays.Add(id, clip->path, settings, now);
    if (m_voices.capacity() == 0)
        m_voices.reserve(kVoicesReserved);
    m_voices.push_back(Voice{id, std::move(clip), settings, now, false});
    return id;
}

// With voices 4 to 7 in the log and after = 5, this returns 6 and 7 and sets newest to 7. With an
// empty log newest stays at after, so the reader's position never goes back.
std::vector<AudioPlayRecord> NullAudioBackend::PlaysAfter(VoiceId after, VoiceId& newest) const {
    std::vector<AudioPlayRecord> fresh;
    for (const AudioPlayRecord& record : m_plays)
        if (record.voice > after)
            fresh.push_back(record);
    newest = m_plays.empty() ? after : std::max(after, m_plays.back().voice);
    return fresh;
}

NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId id) {
    return const_cast<Voice*>(std::as_const(*this).FindVoice(id));
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId id) const {
    // The binary search needs ids in rising order. Play appends growing ids and the sweep keeps
    // the order of the rest, so a new way of adding voices must do the same.
    auto it = std::lower_bound(m_voices.begin(), m_voices.end(), id,
                               [](const Voice& voice, VoiceId wanted) { return voice.id < wanted; });
    return it != m_voices.end() && it->id == id ? &*it : nullptr;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* found = FindVoice(voice))
        found->stopped = true;
}

bool NullAudioBackend::Playing(const Voice& voice) const {
    if (voice.stopped || voice.clip->Empty())
        return false;
    if (voice.settings.loop)
        return true;
    // A clip of length 2 started at 10 plays until just before 12; at exactly 12 it is over.
    return m_time.unscaledTime - voice.startedAt < static_cast<double>(voice.clip->length);
}

void NullAudioBackend::ForgetFinishedVoices() {
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [this](const Voice& voice) { return !Playing(voice); }),
                   m_voices.end());
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* found = FindVoice(voice);
    return found && Playing(*found);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* found = FindVoice(voice))
        found->settings.volume = volume;
}

void NullAudioBackend::SetMute(VoiceId voice, bool mute) {
    if (Voice* found = FindVoice(voice))
        found->settings.mute = mute;
}

// Counts only plays still in the log, so the number can fall behind the true total once old
// records are overwritten or cleared.
int NullAudioBackend::PlayCount(const std::string& clipPath) const {
    int count = 0;
    for (const AudioPlayRecord& play : m_plays)
        count += play.clipPath == clipPath ? 1 : 0;
    return count;
}

std::vector<std::string> NullAudioBackend::PlayingClips() const {
    std::vector<std::string> paths;
    for (const Voice& voice : m_voices) // in start order
        if (Playing(voice))
            paths.push_back(voice.clip->path);
    return paths;
}

bool NullAudioBackend::IsClipPlaying(const std::string& clipPath) const {
    for (const Voice& voice : m_voices)
        if (voice.clip->path == clipPath && Playing(voice))
            return true;
    return false;
}

// The outputs are left untouched when the voice is not found.
bool NullAudioBackend::VoiceState(VoiceId voice, float& volume, bool& mute) const {
    const Voice* found = FindVoice(voice);
    if (!found)
        return false;
    volume = found->settings.volume;
    mute = found->settings.mute;
    return true;
}

// AudioOf installs the null backend when there is none, so asking here can itself create it.
NullAudioBackend* NullAudioOf(Engine& engine) {
    return dynamic_cast<NullAudioBackend*>(&AudioOf(engine));
}

} // namespace dk
