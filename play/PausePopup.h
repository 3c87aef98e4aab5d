#pragma once

#include "platform/engine/Behaviour.h"

// Marks the pause popup; it does nothing.
class PausePopup : public dk::Behaviour {};
