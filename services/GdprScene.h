#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The consent scene of the regional path: a spinner while the IP check runs, then the consent popup
// when the player is in the region, else straight on to advertising and the main menu. The back key
// quits the app.
class GdprScene : public dk::Behaviour {
public:
    static constexpr float kSpinnerDegreesPerSecond = -120.0f; // about the depth axis

    dk::GameObject* _loadingImg = nullptr;
    dk::GameObject* _gdprPopup = nullptr;
    dk::GameObject* _closeBt = nullptr;

    void Created() override;
    void Enabled() override;
    void EveryFrame() override;

    // The player agrees: stored, and the scene proceeds.
    void setAgree();
    // The player refuses: nothing is stored and the app quits.
    void setDisagree();
    void viewDetail();

private:
    // Once: starts advertising and opens the more-games page (not on a first use) or the main menu.
    void Proceed();
    void ShowPopup(bool shown);
    void ShowSpinner(bool shown);

    bool m_proceeded = false;
};
