#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"

#include <memory>
#include <string>

namespace dk {
class AudioSource;
class OperationRegistry;
} // namespace dk

// The music player: one object "SoundManager" that survives scene loads, with the audio source that
// plays the background music, so that a tune goes on across scene changes. The static operations
// reach the instance, which is made on first use.
class SoundManager : public dk::Behaviour {
public:
    dk::AudioSource* _audioSource = nullptr;

    static SoundManager* Instance();

    // Takes (or puts) the audio source on its own object and survives scene loads.
    void Created() override;

    // Plays clip as looping music; a clip that is already on the source goes on without restarting.
    static void PlayBGM(std::shared_ptr<const dk::AudioClip> clip);
    // Mutes or unmutes the music. A muted tune keeps running, so unmuting resumes where it has got to.
    static void SetMute(bool isMute);
    // Plays clip once on the music source at volume (0..1), over whatever plays.
    static void PlaySound(std::shared_ptr<const dk::AudioClip> clip, float volume);

private:
    friend void RegisterAdSoundOperations(dk::OperationRegistry& registry);

    void Music(std::shared_ptr<const dk::AudioClip> clip);
    void Mute(bool isMute);
    void Once(std::shared_ptr<const dk::AudioClip> clip, float volume);

    // One-text forms for the registry: a clip's resource path, and "path|volume".
    void PlayBGMPath(const std::string& path);
    void PlaySoundArgs(const std::string& args);
};
