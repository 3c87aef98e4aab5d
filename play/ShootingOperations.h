#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the public operations of the throw, the goal and the score display: BallScript.IsCleanShoot,
// GoalInCheck.AddScore, ScoreView.ScoreReText.
void RegisterShootingOperations(dk::OperationRegistry& registry);
