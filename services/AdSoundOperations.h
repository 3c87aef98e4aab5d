#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the operations of "PelvarManager", "RewardADBt_Main" and "SoundManager".
void RegisterAdSoundOperations(dk::OperationRegistry& registry);
