#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"

#include <functional>
#include <memory>
#include <string>

namespace dk {
class AudioSource;
class GameObject;
class Image;
} // namespace dk
class GoalInCheck;
class ScoreBoard;

// The match controller of the single-player scene, one per level: the level clock with its last ten
// ticks, the time-out and the choice of result, the pause with its exit and retry confirmations,
// leaving for the menu, restarting the run, the next level, and the continue offer with its
// diamond-shortage popups. Every level loads the scene afresh; the run lives on in the game state.
//
// The operations are split over files by concern: this header's hooks, the pause and the buttons in
// InGameButton.cpp; leaving, retrying and the next level in InGameButton_Flow.cpp; the results in
// InGameButton_Result.cpp; the continue offer in InGameButton_Continue.cpp.
class InGameButton : public dk::Behaviour {
public:
    static constexpr float kSceneChangeDelay = 0.4f; // seconds of scaled time before a scene change
    static constexpr int kInterstitialPlays = 50;    // iReviewCount from which the interstitials show
    static constexpr const char* kClickClip = "Audio/1";
    static constexpr const char* kPopupClickClip = "Audio/10";

    // Scene references.
    dk::GameObject* pausePanel = nullptr;     // the dimmed pause layer
    dk::GameObject* pausePopup = nullptr;     // the pause menu on it
    dk::GameObject* RealExitPopup = nullptr;  // "Do you want to forfeit the game?"
    dk::GameObject* RealRetryPopup = nullptr; // "Do you want to forfeit and restart the game?"
    dk::GameObject* resultPanel = nullptr;
    dk::GameObject* failResult = nullptr;
    dk::GameObject* successResult = nullptr;
    dk::GameObject* continueObj = nullptr;    // the continue offer of the fail result
    dk::GameObject* retryObj = nullptr;       // retry and exit of the fail result
    dk::GameObject* ResultNewimage = nullptr; // the new-best mark of the result
    dk::GameObject* _TimeOutPanel = nullptr;
    dk::GameObject* _TimeOutImage = nullptr; // carries the TimeOutImg
    dk::GameObject* _DiaLackPanel = nullptr;
    dk::GameObject* _DiaLackPopup = nullptr;
    dk::GameObject* _DiaBuyPopup = nullptr;
    dk::Image* _SoundOnOffImg = nullptr;
    dk::GameObject* _ButtonSound = nullptr; // its audio source plays the clicks
    // Template paths of the six stage set-ups (court scenery and stage music); one is created per scene.
    std::string stage_one;
    std::string stage_two;
    std::string stage_three;
    std::string stage_four;
    std::string stage_five;
    std::string stage_six;
    std::shared_ptr<const dk::AudioClip> EndSound;       // the time-out whistle
    std::shared_ptr<const dk::AudioClip> TimeCountSound; // the tick of the last ten seconds

private:
    GoalInCheck* _score = nullptr;
    ScoreBoard* _scoreboard = nullptr;
    dk::AudioSource* _EndAudio = nullptr;

public:
    int TimeCount_Ten = 11;    // whole seconds of fLeftTime in the previous frame
    float BonusPercent = 0.0f; // coin multiplier of the bonus upgrade; 0 credits nothing

    InGameButton();
    ~InGameButton() override;

    void Created() override;
    void FirstFrame() override;
    void EveryFrame() override;

    // --- pause and buttons (InGameButton.cpp)
    void ClickPause();
    void PauseExitClick();
    void PauseRetryClick();
    void ExitNo(int PopupKind);
    void ShareButton();
    void SoundOnOffBt();
    void onResumeCheck(const std::string& a);

    // --- leaving, retrying, next level (InGameButton_Flow.cpp)
    void ExitYes(bool isGetCoin);
    void PausePopupReTry();
    void InGameResetReTry();
    void NextChallenge();

    // --- results (InGameButton_Result.cpp)
    void ResultSet();

    // --- continue offer (InGameButton_Continue.cpp)
    void ResultDiaContinue();
    void BuyDiamond(int buttonkind);
    void BuyPopupClose();
    void DiaLackPopupYes();
    void DiaLackPopupNo();
    void ContinueProgressEnd();

private:
    // The click of a button: clipPath on _ButtonSound's source, only while sound is on.
    void ClickSound(const char* clipPath = kClickClip);
    void BackKey();
    void RunLevelClock();
    void TimeOut();
    void CreateStageSetUp();
    const std::string& StageSetUpPath(int stageKind) const;

    void SetSuccessResult();
    void SetFailResult();

    // The coins of the run, credited into iCoin (nothing outside stages 1..6).
    void CreditRunCoins();
    // Runs `then` after an interstitial when iReviewCount has reached 50, else at once.
    void AfterInterstitial(bool showInterstitial, std::function<void()> then);
    dk::Sequence ReplaceSceneIngame();
    dk::Sequence ReplaceSceneMainMenu();
    void StartSceneChange(int buildIndex);
    // Marks the scene as on its way out (the run has been changed for the next scene). False, with a
    // log line naming the operation, when another operation already started a scene change: the first
    // one wins, so a later request never loads a run that the earlier one half changed.
    bool BeginSceneChange(const char* operation);

    // Set from the first of ExitYes, PausePopupReTry, InGameResetReTry and NextChallenge until the
    // scene goes. Meanwhile the Back key, the pause button and the host's resume check open no pause,
    // which would stop the time the scene change waits in.
    bool m_sceneChangeUnderway = false;

    // Set while this controller lives; an interstitial's continuation checks it before it runs.
    std::shared_ptr<bool> m_alive;
};

namespace challenge {
inline constexpr int kMainMenuScene = 3; // build index of the main menu
inline constexpr int kInGameScene = 4;   // build index of this scene

// Shows or hides a scene object; a missing one is left alone.
void SetShown(dk::GameObject* object, bool shown);
// The object's own active flag; false for a missing object.
bool IsShown(const dk::GameObject* object);
} // namespace challenge
