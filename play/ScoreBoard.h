#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"
#include "play/eScoreboard_ImageKind.h"

#include <memory>

namespace dk {
class AudioSource;
class GameObject;
class Image;
} // namespace dk

// Resource paths of the centre pictures.
namespace scoreboard_pictures {
inline constexpr const char* k2Point = "UI/1_ingame/scoreboard_info_2point";
inline constexpr const char* k3Point = "UI/1_ingame/scoreboard_info_3point";
inline constexpr const char* kLevel = "UI/1_ingame/scoreboard_info_lv";
inline constexpr const char* kNew = "UI/1_ingame/scoreboard_info_new";
inline constexpr const char* kOver = "UI/1_ingame/scoreboard_info_over";
inline constexpr const char* kTarget = "UI/1_ingame/scoreboard_info_target";
} // namespace scoreboard_pictures

// The single-player scoreboard's centre: one picture at a time, changed through a quarter-second
// cross-fade from CenterInfo to CenterInfo2. After a goal picture it returns to the target picture
// half a second after the fade, unless bIsFinish says the current picture stays.
class ScoreBoard : public dk::Behaviour {
public:
    static constexpr float kFadePerSecond = 4.0f; // opacity lost per second of scaled time: 0.25 s per fade
    static constexpr float kReturnDelay = 0.5f;   // seconds of scaled time before the target picture returns

    std::shared_ptr<const dk::Sprite> scoreboard_2point;
    std::shared_ptr<const dk::Sprite> scoreboard_3point;
    std::shared_ptr<const dk::Sprite> scoreboard_lv;
    std::shared_ptr<const dk::Sprite> scoreboard_new;
    std::shared_ptr<const dk::Sprite> scoreboard_over;
    std::shared_ptr<const dk::Sprite> scoreboard_target;
    dk::GameObject* CenterInfo = nullptr;  // carries the image that is shown
    dk::GameObject* CenterInfo2 = nullptr; // carries the incoming image during a fade
    bool bChangeImage = false;             // a cross-fade runs
    float CenterInfo_Alpha = 1.0f;         // opacity of CenterInfo during the fade, 1 down to 0
    bool bIsFinish = false;                // no return to the target picture after the current fade
    bool bIsGoal = false;                  // a goal (or new-best) picture is up and its return may be pending
    dk::GameObject* newImage = nullptr;    // the new-best mark; the goal handling shows it
    dk::AudioSource* _Audio = nullptr;     // the scoreboard's own source, played on a three-point goal

    void Created() override;
    void FirstFrame() override;
    void EveryFrame() override;

    // Starts a cross-fade from CenterInfo to the picture already on CenterInfo2. A fade started while
    // another runs goes on from the current opacity.
    void ChangeCenterImage();
    // Stops a pending return to the target picture.
    void StopImageReturn();

    // The picture of a kind.
    const std::shared_ptr<const dk::Sprite>& ImageOf(eScoreboard_ImageKind kind) const;
    // A goal or new-best picture as the goal handling puts it up: a pending return is stopped, the
    // picture fades in and returns to the target picture afterwards; the new-best picture also shows
    // newImage.
    void ShowGoalImage(eScoreboard_ImageKind kind);
    // The same by the kind's number, for calls by name; numbers outside the kinds change nothing.
    void ShowGoalImageKind(int kind);
    // The time-over picture, at once and for good.
    void ShowTimeOver();

    dk::Image* CenterImage() const;
    dk::Image* CenterImage2() const;

private:
    dk::Sequence ImageReturn();
    // CenterInfo opaque, CenterInfo2 hidden and clear, ready for the next fade.
    void EndFade();
};
