#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"

#include <array>
#include <memory>

namespace dk {
class AudioSource;
}

// Music of stages 1 to 6, by stage kind; any other kind plays the first stage's.
inline constexpr std::array<const char*, 6> kStageMusicPaths = {"Audio/t1", "Audio/t2", "Audio/t3",
                                                                "Audio/t4", "Audio/t5", "Audio/t6"};
const char* StageMusicPath(int stageKind);

// The stage's music, part of the stage scenery: when created it puts the clip of the stage on its own
// audio source and, while sound is on, hands it to the music player.
class IngameBgm : public dk::Behaviour {
public:
    dk::AudioSource* _Bgm = nullptr;
    std::shared_ptr<const dk::AudioClip> Stage1_bgm;
    std::shared_ptr<const dk::AudioClip> Stage2_bgm;
    std::shared_ptr<const dk::AudioClip> Stage3_bgm;
    std::shared_ptr<const dk::AudioClip> Stage4_bgm;
    std::shared_ptr<const dk::AudioClip> Stage5_bgm;
    std::shared_ptr<const dk::AudioClip> Stage6_bgm;

    void Created() override;
};
