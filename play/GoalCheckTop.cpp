#include "play/GoalCheckTop.h"

#include "play/GoalInCheck.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

#include <string>

void GoalCheckTop::Created() { _goalInCheck = gameObject().GetComponentInChildren<GoalInCheck>(true); }

void GoalCheckTop::TriggerEntered(dk::Collider& other) {
    if (other.gameObject().tag != "Ball")
        return;
    if (!_goalInCheck)
        return;
    // A later ball replaces an earlier one that has not scored yet.
    _goalInCheck->ExpectedCollider(&other);
    SwingNet();
}

void GoalCheckTop::SwingNet() {
    dk::Animator* animator = Net ? Net->GetComponent<dk::Animator>() : nullptr;
    if (!animator)
        return;
    const int motion = engine().random().Range(1, 4); // 1 to 3
    if (animator->GetInteger("MotionKind") == 0) {
        animator->SetBool("IsDouble", false);
        animator->SetInteger("MotionKind", motion);
    } else {
        // Still swinging: restart one of the swings from its start, in the quicker variant.
        animator->SetBool("IsDouble", true);
        animator->Play("Motion" + std::to_string(motion), 0.0f);
    }
}
