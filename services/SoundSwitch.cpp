/*
 * Reads and flips the saved flag bIsSound and brings the music, the button picture and the effects
 * in line with it. Music goes through SoundManager, while effects play on the source the caller
 * passes in.
 */
#include "services/SoundSwitch.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "services/SoundManager.h"
#include "state/hDataManager.h"

namespace sound {

bool IsOn() {
    return hDataManager::getInstance()->bIsSound;
}

const char* SwitchPicture(bool isSound) {
    return isSound ? kSoundOnPicture : kSoundOffPicture;
}

namespace {
void ShowSwitch(dk::Image* soundButton, bool isSound) {
    if (soundButton)
        soundButton->SetSprite(SwitchPicture(isSound));
}
} // namespace

void StartScene(dk::Image* soundButton, std::shared_ptr<const dk::AudioClip> sceneMusic) {
    const bool on = IsOn();
    ShowSwitch(soundButton, on);
    if (on)
        SoundManager::PlayBGM(std::move(sceneMusic));
}

void Toggle(dk::Image* soundButton, std::shared_ptr<const dk::AudioClip> sceneMusic) {
    hDataManager& data = *hDataManager::getInstance();
    data.bIsSound = !data.bIsSound;
    if (data.bIsSound) {
        // Unmuting alone is not enough: a scene that started with sound off never started its
        // music. When the same clip is already on the source, PlayBGM leaves it running.
        SoundManager::SetMute(false);
        SoundManager::PlayBGM(std::move(sceneMusic));
    } else {
        SoundManager::SetMute(true);
    }
    ShowSwitch(soundButton, data.bIsSound);
    data.SaveData();
}

bool PlayEffect(dk::AudioSource* source) {
    if (!source || !IsOn())
        return false;
    source->Play();
    return true;
}

bool PlayEffect(dk::AudioSource* source, std::shared_ptr<const dk::AudioClip> clip) {
    if (!source || !IsOn())
        return false;
    source->clip = std::move(clip);
    source->Play();
    return true;
}

bool PlayClick(dk::AudioSource* source, const std::string& clipPath) {
    // Tested here as well as in PlayEffect, so that no clip is loaded while sound is off.
    if (!source || !IsOn())
        return false;
    return PlayEffect(source, source->engine().resources().LoadClip(clipPath));
}

} // namespace sound
