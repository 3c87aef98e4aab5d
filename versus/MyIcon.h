#pragma once

#include "platform/engine/Behaviour.h"

// The player's own picture in the waiting room, from the file the host writes into the data folder
// ("/myIconTxt.png"). Without the file the picture is hidden; a file that does not decode leaves the
// scene's picture.
class MyIcon : public dk::Behaviour {
public:
    void Created() override;
};
