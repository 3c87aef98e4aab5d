#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sequence.h"

#include <memory>

namespace dk {
class AudioSource;
class GameObject;
class Image;
} // namespace dk

// The versus scoreboard: both players' names and win rates, the opponent's flag and upgrade icons, and
// a centre picture that cross-fades to the 2- or 3-point picture on each of the player's goals, holds
// it half a second and fades back to the versus picture.
class ScoreBoard_m : public dk::Behaviour {
public:
    static constexpr size_t kNameChars = 7;       // longer names are cut and end in "..."
    static constexpr float kFadePerSecond = 4.0f; // opacity per second of scaled time: a quarter-second fade
    static constexpr float kHoldSeconds = 0.5f;   // scaled time a goal picture stays

    dk::GameObject* myName = nullptr; // texts
    dk::GameObject* myWinRate = nullptr;
    dk::Image* oppNation = nullptr;
    dk::Image* oppBallUpIcon = nullptr;
    dk::Image* oppSizeUpIcon = nullptr;
    dk::Image* oppBonusUpIcon = nullptr;
    dk::GameObject* oppNameText = nullptr;
    dk::GameObject* oppWinRate = nullptr;
    dk::AudioSource* _Audio = nullptr;    // played on the player's three-point goals
    dk::Image* _CenterBasicImg = nullptr; // the picture shown
    dk::Image* _CenterPointImg = nullptr; // the picture fading in over it
    bool bChangeImage = false;            // a cross-fade runs
    float fCenterImgAlpha = 1.0f;         // opacity of _CenterBasicImg during a fade
    bool bImageChangeFinish = false;      // no return to the versus picture after this fade
    std::shared_ptr<const dk::Sprite> scoreboard_2point;
    std::shared_ptr<const dk::Sprite> scoreboard_3point;
    std::shared_ptr<const dk::Sprite> scoreboard_multi;
    bool bIsGoal = false; // a goal picture is up and its return may be pending

    // Names, win rates, the opponent's flag and upgrade icons.
    void FirstFrame() override;
    // The cross-fade.
    void EveryFrame() override;

    // Starts a cross-fade from _CenterBasicImg to the picture already on _CenterPointImg.
    void ChangeCenterImage();
    // Stops a pending return to the versus picture.
    void StopImageReturn();
    // A goal of the player worth addScore points (2 or 3; other values change nothing).
    void ScoreBoardGoal_Multi(int addScore);

private:
    dk::Sequence Imagereturn();
    void ShowOpponentIcons();
};
