#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
}

// The two-page consent popup of the regional path. Each time it is shown its first page is up; the
// back key closes it.
class GdprPopup : public dk::Behaviour {
public:
    static constexpr float kSceneChangeSeconds = 0.3f; // before SceneChange_GdprScene loads the scene

    dk::GameObject* _firstPage = nullptr;
    dk::GameObject* _secondPage = nullptr;

    void Created() override;
    void Enabled() override;
    void EveryFrame() override;

    // The player agrees: stored, and the popup closes.
    void setAgree();
    // The player refuses: stored, and the app quits.
    void setDisagree();
    void viewDetail();
    void viewSeconePage();
    void closePopup();
    // Starts SceneChange_GdprScene: the consent scene loads after kSceneChangeSeconds.
    void LoadGdprScene();

private:
    dk::Sequence SceneChange_GdprScene();
};
