#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"

#include <memory>
#include <string>

namespace dk {
class AudioSource;
class GameObject;
} // namespace dk
class GoalInCheck;

// The versus match controller: the match set-up, the 45-second clock with its last-ten-seconds ticks,
// the time-out and the hand-over to the result panel (MultiManager.cpp), and the result panel's
// buttons with the payout (MultiManager_Result.cpp).
class MultiManager : public dk::Behaviour {
public:
    static constexpr float kMatchSeconds = 45.0f;
    static constexpr float kRematchBelow =
        1.0f;                                  // seconds left at which the first frame restores a full clock
    static constexpr float kTickBelow = 10.0f; // seconds left from which every new whole second ticks

    dk::GameObject* ResultPanel_m = nullptr; // the result panel, hidden until the end
    std::string stage_one, stage_two, stage_three, stage_four, stage_five, stage_six; // scenery templates
    dk::GameObject* buttonSound = nullptr; // its audio source plays the button clip
    dk::GameObject* _TimeOutPanel = nullptr;
    dk::GameObject* _TimeOutImg = nullptr; // carries TimeOutImg_m
    bool _isOppExit = false;               // the opponent is the computer or has left
    dk::AudioSource* _Audio = nullptr;
    std::shared_ptr<const dk::AudioClip> EndSound;
    std::shared_ptr<const dk::AudioClip> TimeCountSound;
    int TimeCount_Ten = 11; // whole seconds left at the last frame

    // Counts the match for the review prompt, saves, clears the opponent's score and builds the
    // stage's scenery.
    void Created() override;
    // Fresh rematch flags; the clock waits for the opening; a rematch gets a full clock again.
    void FirstFrame() override;
    // The match clock.
    void EveryFrame() override;

    // The time-out is over: the result panel, with everything timed stopped.
    void ResultSet();
    // The versus match has no pause and no give-up.
    void pauseGiveUp();
    // The remote opponent has left (called by the host bridge).
    void SetOppExit();

    // --- results -----------------------------------------------------------------------------------
    // Pays out the finished match: nothing, the stake back, or the prize and the win bonus.
    void GetBettingMoney();
    // Leave: pay out, tell the host, back to the main menu.
    void ResultExitBt();
    // New opponent: pay out, tell the host, back to the main menu, which searches the same stage again.
    void ResultFindBt();
    // Rematch: ask the opponent, or start the rematch when the opponent has asked first.
    void ResultRetryBt();

private:
    void minusMultiPrice();
    void PlayButtonClip();
    void PlayClip(const std::shared_ptr<const dk::AudioClip>& clip);
    void TimeOut();
    // Pays out and saves, so that a prize is kept even if the app stops in the menu.
    void PayOutAndSave();
    // A scene change is under way (the rematch the opponent's answer has just started, or another
    // button in the same frame): the panel's buttons do nothing more, so the match is paid out once.
    bool HandedOver() const;
    // The player's score against the opponent's lost, and the coins left cannot pay another stake.
    bool CannotPayAfterLoss() const;
    const std::string* StageTemplate(int stageKind) const;
    GoalInCheck* Score() const;
};
