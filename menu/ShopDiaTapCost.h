#pragma once

#include "platform/engine/Behaviour.h"

#include <array>

namespace dk {
class GameObject;
}

// The store's display prices of the six diamond packs, written on its first frame exactly as the
// store gives them.
class ShopDiaTapCost : public dk::Behaviour {
public:
    dk::GameObject* Buy1Cost = nullptr; // text objects
    dk::GameObject* Buy2Cost = nullptr;
    dk::GameObject* Buy3Cost = nullptr;
    dk::GameObject* Buy4Cost = nullptr;
    dk::GameObject* Buy5Cost = nullptr;
    dk::GameObject* Buy6Cost = nullptr;

    void FirstFrame() override;
};
