#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the operations of "PelvarManager", "RewardADBt_Main", "SoundManager" and the house ads
// ("HouseAdControls").
void RegisterAdSoundOperations(dk::OperationRegistry& registry);
