#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

#include <cstdint>
#include <string>

namespace dk {
class Text;
}
class GoalInCheck;

// The opponent's score on the versus screen ("007"), and the computer opponent: from 3 seconds after
// the scene start it takes one shot every AICheckTimer seconds until a shot finds less than 1.1
// seconds left. A remote opponent's goals arrive from the host through NativeAddScore.
class EnemyScoreView_m : public dk::Behaviour {
public:
    static constexpr int32_t kMaxGoalPoints = 3; // a goal scores 2 or 3; a relay may also send 0

    dk::Text* text = nullptr;
    GoalInCheck* _score = nullptr;
    float AICheckTimer = 0.8f; // seconds between two computer shots

    // Takes its text and the scene's goal counter.
    void Created() override;
    // The shot pace of the stage; a computer match starts StartAI.
    void FirstFrame() override;
    void EveryFrame() override;

    // Host callback: the remote opponent scored that many points. A text that is no number changes
    // nothing; points outside 0..kMaxGoalPoints, and goals arriving once the result panel shows, are
    // ignored with a log line.
    void NativeAddScore(const std::string& scoreNum);
    // Starts the computer opponent (also when a remote opponent leaves mid-match).
    void StartAI();

private:
    dk::Sequence StartAISequence();
    dk::Sequence AIScoreCheck();
    void ShowScore();
};
