#pragma once

#include "platform/anim/Animator.h"

// Attached to the net's swing states: leaving a swing puts the net back to rest ("MotionKind" 0), so
// that the next goal starts a fresh swing instead of the quicker repeat.
class GoalMotion : public dk::StateMachineBehaviour {
public:
    void OnStateEnter(dk::Animator& animator) override;
    void OnStateExit(dk::Animator& animator) override;
};
