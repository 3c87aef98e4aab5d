/*
 * Plays looping music and one-off sounds through a single audio source. The static calls go
 * through Instance() to the private methods of that one object, and those do nothing when there is
 * no source. The text forms load a clip by path first and then take the same route.
 */
#include "services/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <charconv>

SoundManager* SoundManager::Instance() {
    return dk::Engine::Current()->Singleton<SoundManager>("SoundManager", true);
}

void SoundManager::Created() {
    engine().DontDestroyOnLoad(&gameObject());
    // A source already on the object is reused; one is added only when none is found.
    _audioSource = gameObject().GetComponent<dk::AudioSource>();
    if (!_audioSource)
        _audioSource = gameObject().AddComponent<dk::AudioSource>();
}

void SoundManager::PlayBGM(std::shared_ptr<const dk::AudioClip> clip) {
    Instance()->Music(std::move(clip));
}

void SoundManager::SetMute(bool isMute) {
    Instance()->Mute(isMute);
}

void SoundManager::PlaySound(std::shared_ptr<const dk::AudioClip> clip, float volume) {
    Instance()->Once(std::move(clip), volume);
}

// A null clip leaves the current tune as it is.
void SoundManager::Music(std::shared_ptr<const dk::AudioClip> clip) {
    if (!clip || !_audioSource)
        return;
    // Clips are shared by path, so the same path is the same tune.
    if (_audioSource->clip && _audioSource->clip->path == clip->path)
        return;
    _audioSource->loop = true;
    _audioSource->clip = std::move(clip);
    _audioSource->Play();
}

void SoundManager::Mute(bool isMute) {
    if (_audioSource)
        _audioSource->SetMute(isMute);
}

void SoundManager::Once(std::shared_ptr<const dk::AudioClip> clip, float volume) {
    if (_audioSource)
        _audioSource->PlayOneShot(std::move(clip), volume);
}

void SoundManager::PlayBGMPath(const std::string& path) {
    if (!path.empty())
        Music(engine().resources().LoadClip(path));
}

// "Audio/1|0.5" plays Audio/1 at volume 0.5; without a bar the whole text is the path and the
// volume stays 1.
void SoundManager::PlaySoundArgs(const std::string& args) {
    const size_t bar = args.find('|');
    float volume = 1.0f;
    if (bar != std::string::npos) {
        const char* first = args.data() + bar + 1;
        const char* last = args.data() + args.size();
        auto [ptr, ec] = std::from_chars(first, last, volume);
        // The number must fill the rest of the text, so "Audio/1|0.5x" and "Audio/1|" play
        // nothing.
        if (ec != std::errc() || ptr != last)
            return; // not a volume: stop here
    }
    const std::string path = args.substr(0, bar);
    if (!path.empty())
        Once(engine().resources().LoadClip(path), volume);
}
