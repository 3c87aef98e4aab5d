/*
 * Ties class and method names, given as strings, to member functions; renaming a method leaves its
 * string, and so the calls by name, unchanged.
 */
#include "play/ShootingOperations.h"

#include "play/BallScript.h"
#include "play/GoalInCheck.h"
#include "play/ScoreView.h"
#include "platform/engine/Operations.h"

void RegisterShootingOperations(dk::OperationRegistry& registry) {
    registry.Add<BallScript>("BallScript", "IsCleanShoot", &BallScript::IsCleanShoot);
    registry.Add<GoalInCheck>("GoalInCheck", "AddScore", &GoalInCheck::AddScore);
    registry.Add<ScoreView>("ScoreView", "ScoreReText", &ScoreView::ScoreReText);
}
