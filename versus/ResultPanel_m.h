#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
class Image;
} // namespace dk
class GoalInCheck;

// The versus result panel: both players' names, scores and win rates, the opponent's flag and
// upgrade icons, the winner's badge, what the player wins, and which of the rematch and new-opponent
// buttons is offered. The match is counted in the statistics once, when the panel is first shown.
class ResultPanel_m : public dk::Behaviour {
public:
    dk::Image* oppNationFlag = nullptr;
    dk::GameObject* oppName = nullptr; // texts
    dk::GameObject* oppWinRate = nullptr;
    dk::GameObject* oppScore = nullptr;
    dk::Image* oppBallUpIcon = nullptr;
    dk::Image* oppSizeUpIcon = nullptr;
    dk::Image* oppBonusUpIcon = nullptr;
    dk::Image* oppScoreWin = nullptr; // the opponent's badge
    dk::GameObject* myWinRate = nullptr;
    dk::GameObject* myName = nullptr;
    dk::GameObject* myScore = nullptr;
    dk::Image* myBallUpIcon = nullptr; // shown by the scene's own level icons
    dk::Image* mySizeUpIcon = nullptr;
    dk::Image* myBonusUpIcon = nullptr;
    dk::Image* myScoreWin = nullptr;        // the player's badge
    dk::GameObject* GetCoinText = nullptr;  // coins won
    dk::GameObject* getBonusText = nullptr; // bonus won
    dk::GameObject* RetryBt = nullptr;
    dk::GameObject* FindBt = nullptr;

private:
    GoalInCheck* _score = nullptr;

public:
    // Counts the finished match (and a win) and saves.
    void Created() override;
    void Enabled() override;
    void FirstFrame() override;

    // Offers the rematch button, or the new-opponent button when a rematch cannot be (a loss without
    // the coins for another stake, a computer opponent, an opponent who has left).
    void SetRetryFindBt();

private:
    void Fill();
    void FillMySide();
    void FillOpponentSide();
    void ShowButtons(bool rematch);
    void SendExitOnce();
    int PlayerScore() const;

    bool m_exitSent = false; // MSG_EXIT goes to the host once per panel
};
