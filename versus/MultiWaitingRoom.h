#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

namespace dk {
class GameObject;
class Image;
} // namespace dk

// The waiting room's texts and the player's picture slot. Being created means a search begins: the
// host is told so.
class MultiWaitingRoom : public dk::Behaviour {
public:
    dk::GameObject* MyIdText = nullptr;
    dk::GameObject* MyNationText = nullptr;
    dk::GameObject* OppIdText = nullptr;
    dk::GameObject* OppNationText = nullptr;
    dk::Image* MyIcon = nullptr;

    // Sends MSG_MULTIGAME.
    void Created() override;

    // "MyID : " + str and "MyNation : " + str.
    void MyIdChange(const std::string& str);
    void MyNationChange(const std::string& str);
};
