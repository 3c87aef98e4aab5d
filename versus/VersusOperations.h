#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the public operations of the waiting room, the versus match and its result, and the
// main menu's versus entries.
void RegisterVersusOperations(dk::OperationRegistry& registry);
// The main menu's versus entries (StageSelectManager_Versus.cpp).
void RegisterStageSelectVersusOperations(dk::OperationRegistry& registry);
