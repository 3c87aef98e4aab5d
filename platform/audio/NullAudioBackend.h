#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Time.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace dk {

class Engine;

// One call of Play, as the null backend saw it.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string clipPath;
    std::string source; // name of the object whose audio source played it
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    double startedAt = 0.0; // seconds of unscaled game time
};

// The latest plays, oldest first, in a ring of fixed capacity: its storage is taken once, on the
// first record, so recording in steady play does not touch the heap (a clip path longer than the
// short-string buffer costs one allocation only until its slot is reused).
class AudioPlayLog {
public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = AudioPlayRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const AudioPlayRecord*;
        using reference = const AudioPlayRecord&;

        const_iterator() = default;
        const_iterator(const AudioPlayLog* log, size_t index) : m_log(log), m_index(index) {}
        reference operator*() const { return (*m_log)[m_index]; }
        pointer operator->() const { return &(*m_log)[m_index]; }
        const_iterator& operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++m_index; return old; }
        const_iterator& operator--() { --m_index; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --m_index; return old; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const AudioPlayLog* m_log = nullptr;
        size_t m_index = 0;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    explicit AudioPlayLog(size_t capacity) : m_capacity(capacity) {}

    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    // index 0 is the oldest record kept
    const AudioPlayRecord& operator[](size_t index) const {
        return m_records[(m_oldest + index) % m_records.size()];
    }
    const AudioPlayRecord& front() const { return (*this)[0]; }
    const AudioPlayRecord& back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // Adds a record; when full, it takes the place of the oldest.
    void Add(VoiceId voice, const std::string& clipPath, const VoiceSettings& settings, double startedAt);
    void clear() {
        m_records.clear(); // keeps the capacity
        m_oldest = 0;
    }

private:
    size_t m_capacity;
    std::vector<AudioPlayRecord> m_records;
    size_t m_oldest = 0; // slot of the oldest record once the ring is full
};

// Plays nothing and records everything. A voice counts as playing from Play until it is stopped, or
// for a non-looping clip until the clip's length has passed in unscaled game time (sound does not
// follow the time scale). A clip of unknown length (0) is over at once; a missing clip is recorded but
// never playing.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxRecords = 4096; // long headless runs keep only the latest plays

    explicit NullAudioBackend(const Time& time) : m_time(time), m_plays(kMaxRecords) {}

    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;

    // --- queries for tests ------------------------------------------------------------------------
    // The most recent plays, oldest first (at most kMaxRecords).
    const AudioPlayLog& Plays() const { return m_plays; }
    int PlayCount(const std::string& clipPath) const;
    const AudioPlayRecord* LastPlay() const { return m_plays.empty() ? nullptr : &m_plays.back(); }
    // Paths of the clips playing now, in the order they started.
    std::vector<std::string> PlayingClips() const;
    bool IsClipPlaying(const std::string& clipPath) const;
    // Current volume and mute flag of a voice (as last set); false when the voice is unknown or has
    // finished (finished voices are forgotten at the next Play).
    bool VoiceState(VoiceId voice, float& volume, bool& mute) const;
    void ClearRecords() { m_plays.clear(); }
    // The plays started after the voice `after` (0: every one kept), oldest first, and the voice of
    // the newest play (for the next call), so a reader can take what is new since it last looked.
    std::vector<AudioPlayRecord> PlaysAfter(VoiceId after, VoiceId& newest) const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double startedAt = 0.0;
        bool stopped = false;
    };
    bool Playing(const Voice& voice) const;
    void ForgetFinishedVoices();
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;

    const Time& m_time;
    VoiceId m_nextVoice = 1;
    std::vector<Voice> m_voices; // in start order, so by rising id; finished ones are dropped
    AudioPlayLog m_plays;
};

// The engine's backend as a NullAudioBackend, or null when another backend is installed.
NullAudioBackend* NullAudioOf(Engine& engine);

} // namespace dk
