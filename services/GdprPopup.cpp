/*
 * Switches between the popup's two pages and passes the player's choice to GdprManager, which
 * stores it. Closing only deactivates the object, so the same popup can be shown again.
 */
#include "services/GdprPopup.h"

#include "platform/engine/Engine.h"
#include "services/GdprManager.h"
#include "services/SCENENUM.h"

void GdprPopup::Created() {
    GdprManager::Instance(); // the regional path's manager comes into being with its popup
}

// Undoes viewSeconePage, since a popup closed on its second page would otherwise reopen there.
void GdprPopup::Enabled() {
    if (_firstPage)
        _firstPage->SetActive(true);
    if (_secondPage)
        _secondPage->SetActive(false);
}

void GdprPopup::EveryFrame() {
    if (engine().input().BackPressed())
        closePopup();
}

void GdprPopup::setAgree() {
    GdprManager::Instance()->setAgree();
    closePopup();
}

// The refusal is stored before quitting, and it leaves the check on for a later start.
void GdprPopup::setDisagree() {
    GdprManager::Instance()->setDisAgree();
    engine().app().Quit();
}

void GdprPopup::viewDetail() {
    GdprManager::Instance()->goDetailView();
}

void GdprPopup::viewSeconePage() {
    if (_firstPage)
        _firstPage->SetActive(false);
    if (_secondPage)
        _secondPage->SetActive(true);
}

void GdprPopup::closePopup() {
    gameObject().SetActive(false);
}

void GdprPopup::LoadGdprScene() {
    StartSequence("SceneChange_GdprScene", SceneChange_GdprScene());
}

dk::Sequence GdprPopup::SceneChange_GdprScene() {
    co_await dk::WaitSeconds{kSceneChangeSeconds};
    engine().LoadScene(Scene_Gdpr);
}
