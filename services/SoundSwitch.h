#pragma once

#include "platform/engine/Resources.h"

#include <memory>
#include <string>

namespace dk {
class AudioSource;
class Image;
} // namespace dk

// The one sound switch of the game, the saved flag bIsSound, and the rule every scene follows:
// effects and music start only while it is set, a scene's sound button shows its state, and the
// menu and the single-player scene toggle it the same way.
namespace sound {

inline constexpr const char* kSoundOnPicture = "UI/4_sidemenu/side_bt_soundon";
inline constexpr const char* kSoundOffPicture = "UI/4_sidemenu/side_bt_soundoff";
inline constexpr const char* kClickClip = "Audio/1";

bool IsOn();
const char* SwitchPicture(bool isSound);

// Scene start: the button (when there is one) shows the switch; the scene's music starts through the
// music player only while sound is on.
void StartScene(dk::Image* soundButton, std::shared_ptr<const dk::AudioClip> sceneMusic);

// The toggle. Off: bIsSound false, music muted, off picture, saved. On: bIsSound true, music
// unmuted and the scene's music played, on picture, saved. It plays no click itself.
void Toggle(dk::Image* soundButton, std::shared_ptr<const dk::AudioClip> sceneMusic);

// Effects, only while sound is on: the source's own clip, or the given clip put on the source first.
// Return whether they played.
bool PlayEffect(dk::AudioSource* source);
bool PlayEffect(dk::AudioSource* source, std::shared_ptr<const dk::AudioClip> clip);
// A button click: the clip at clipPath on the source, only while sound is on.
bool PlayClick(dk::AudioSource* source, const std::string& clipPath = kClickClip);

} // namespace sound
