/*
 * Resets the MotionKind that GoalCheckTop::SwingNet tests before choosing a swing.
 */
#include "play/GoalMotion.h"

void GoalMotion::OnStateEnter(dk::Animator& /*animator*/) {}

void GoalMotion::OnStateExit(dk::Animator& animator) { animator.SetInteger("MotionKind", 0); }
