#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the public operations of the challenge: the match controller "InGameButton", the
// scoreboard, the time-out picture, the continue countdown and the rewarded-video button.
void RegisterChallengeOperations(dk::OperationRegistry& registry);
