#pragma once

#include "platform/engine/Behaviour.h"

// Marks the result popup; it does nothing.
class ResultPopup : public dk::Behaviour {};
