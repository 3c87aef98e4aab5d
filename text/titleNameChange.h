#pragma once

#include "platform/engine/Behaviour.h"

// The main menu's localised title. When created: for Korean and Japanese its image shows that
// language's title picture at the picture's own size; for every other language index, known or not,
// its object is hidden, since only those two titles exist.
class titleNameChange : public dk::Behaviour {
public:
    void Created() override;
};
