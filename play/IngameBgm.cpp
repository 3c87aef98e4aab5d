/*
 * Picks the music of the current stage when the scenery is created. All six clips are loaded into
 * their fields, then the stage kind selects one for the audio source and the sound service.
 */
#include "play/IngameBgm.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"

namespace {
// 0..5 for stages 1..6; 0 for any other kind.
size_t StageMusicIndex(int stageKind) {
    const bool known = stageKind >= 1 && stageKind <= static_cast<int>(kStageMusicPaths.size());
    // The range is checked while the kind is still signed, so 0 or a negative kind cannot wrap to
    // a huge index.
    return known ? static_cast<size_t>(stageKind - 1) : 0;
}
} // namespace

const char* StageMusicPath(int stageKind) {
    return kStageMusicPaths[StageMusicIndex(stageKind)];
}

void IngameBgm::Created() {
    _Bgm = gameObject().GetComponent<dk::AudioSource>();
    const std::array<std::shared_ptr<const dk::AudioClip>*, 6> clips = {
        &Stage1_bgm, &Stage2_bgm, &Stage3_bgm, &Stage4_bgm, &Stage5_bgm, &Stage6_bgm};
    for (size_t i = 0; i < clips.size(); ++i)
        *clips[i] = engine().resources().LoadClip(kStageMusicPaths[i]);

    // Read after the loop, since the clip fields are empty until then.
    std::shared_ptr<const dk::AudioClip> music =
        *clips[StageMusicIndex(hDataManager::getInstance()->iStageKind)];
    if (_Bgm)
        _Bgm->clip = music;
    sound::StartScene(nullptr, music); // no button here: the music starts only while sound is on
}
