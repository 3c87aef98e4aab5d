/*
 * Holds the player on this scene until GdprManager's flags say where to go. Enabled makes the
 * first decision and EveryFrame repeats it by polling, because the IP check ends without notifying
 * anyone. Both paths, and the player's agreement, lead to Proceed, which starts advertising and
 * leaves the scene.
 */
#include "services/GdprScene.h"

#include "platform/engine/Engine.h"
#include "platform/kit/ServiceKit.h"
#include "services/GdprManager.h"
#include "services/IntroScene.h"
#include "services/PelvarManager.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"

void GdprScene::Created() {
    GdprManager::Instance(); // the regional path's manager comes into being with its scene
}

void GdprScene::Enabled() {
    if (_closeBt)
        _closeBt->SetActive(false);
    const GdprManager* manager = GdprManager::Instance();
    if (manager->isGdprIpChecking) {
        ShowSpinner(true);
        ShowPopup(false);
    } else if (manager->isGdprPopOn) {
        ShowSpinner(false);
        ShowPopup(true);
    } else {
        Proceed();
    }
}

void GdprScene::EveryFrame() {
    if (engine().input().BackPressed())
        engine().app().Quit();
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02
    // seconds turns the spinner by -2.4 degrees.
    if (_loadingImg)
        _loadingImg->transform().Rotate({0.0f, 0.0f, kSpinnerDegreesPerSecond * engine().time().deltaTime});
    const GdprManager* manager = GdprManager::Instance();
    if (manager->isGdprIpChecking)
        return;
    ShowSpinner(false);
    if (manager->isGdprPopOn)
        ShowPopup(true);
    else
        Proceed();
}

void GdprScene::setAgree() {
    GdprManager::Instance()->setAgree();
    Proceed();
}

void GdprScene::setDisagree() {
    engine().app().Quit();
}

void GdprScene::viewDetail() {
    GdprManager::Instance()->goDetailView();
}

void GdprScene::Proceed() {
    // EveryFrame may call this again on each frame until the scene is replaced; without the guard
    // advertising would be started and a scene loaded each time.
    if (m_proceeded)
        return;
    m_proceeded = true;
    const bool offerMoreGames =
        !hDataManager::getInstance()->isFirstUse && dk::MoreManager::Instance().IsMoreViewOk();
    PelvarManager::Instance()->InitPelvar();
    if (offerMoreGames)
        dk::MoreManager::Instance().LoadMoreGameScene(startup::LoadMainMenu); // after this scene has gone
    else
        startup::LoadMainMenu();
}

void GdprScene::ShowPopup(bool shown) {
    if (_gdprPopup)
        _gdprPopup->SetActive(shown);
}

void GdprScene::ShowSpinner(bool shown) {
    if (_loadingImg)
        _loadingImg->SetActive(shown);
}
