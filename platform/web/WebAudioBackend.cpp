/*
 * Passes voice control on to the page's JavaScript functions, which do the playing. No state is
 * kept here: the id that Play returns is what the other calls use to name a voice.
 */
#include "platform/web/WebAudioBackend.h"

#include "platform/engine/Resources.h"

// platform/web/web_library.js
extern "C" {
unsigned dk_web_audio_play(const char* file, float volume, int loop, int mute);
void dk_web_audio_stop(unsigned voice);
int dk_web_audio_playing(unsigned voice);
void dk_web_audio_gain(unsigned voice, float volume, int mute);
}

namespace dk {

VoiceId WebAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // Without a clip or a file path the page is not called and the voice id is 0.
    if (!clip || clip->filePath.empty())
        return 0;
    return dk_web_audio_play(clip->filePath.c_str(), settings.volume, settings.loop, settings.mute);
}

void WebAudioBackend::Stop(VoiceId voice) {
    dk_web_audio_stop(voice);
}

bool WebAudioBackend::IsPlaying(VoiceId voice) const {
    return dk_web_audio_playing(voice) != 0;
}

void WebAudioBackend::SetVolume(VoiceId voice, float volume) {
    // Volume and mute share one page function; a negative value fills the place of the setting
    // this call isn't about.
    dk_web_audio_gain(voice, volume, -1);
}

void WebAudioBackend::SetMute(VoiceId voice, bool mute) {
    dk_web_audio_gain(voice, -1.0f, mute ? 1 : 0);
}

} // namespace dk
