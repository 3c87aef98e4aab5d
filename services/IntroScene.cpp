/*
 * Takes the player from the intro to the main menu through a chain of continuations. IntroFinish
 * chooses one of three routes, and each passes through ConsentStep and ends in FinishStep, which
 * starts advertising before loading the menu.
 */
#include "services/IntroScene.h"

#include "menu/InappListener.h"
#include "platform/engine/Engine.h"
#include "platform/kit/ServiceKit.h"
#include "platform/store/InappManager.h"
#include "services/KessaManager.h"
#include "services/PelvarManager.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"

#include <memory>

namespace startup {

void ConsentStep(std::function<void(bool)> continuation) {
    KessaManager::Instance()->ShowPrivacyOptions(std::move(continuation));
}

void FinishStep(bool ignored) {
    (void)ignored;
    PelvarManager::Instance()->InitPelvar();
    LoadMainMenu();
}

void LoadMainMenu() {
    dk::Engine::Current()->LoadScene(Scene_MainMenu);
}

} // namespace startup

// The state must be loaded before FirstFrame, because IntroFinish reads the store's code list from
// it.
void IntroScene::Created() {
    hDataManager::getInstance()->LoadData(); // does nothing when creating the record has loaded it
}

void IntroScene::FirstFrame() {
    StartSequence("IntroFinish", IntroFinish());
}

dk::Sequence IntroScene::IntroFinish() {
    dk::InappManager::Instance().Initialize(hDataManager::getInstance()->sInappCodeList,
                                            std::make_shared<InappListener>(),
                                            dk::InappManager::kStoreGooglePlay);
    dk::MoreManager::Instance().Init(kPackageName);
    co_await dk::WaitSeconds{kIntroSeconds};

    const hDataManager* data = hDataManager::getInstance();
    // With language index 1 and no agreement yet, the terms come first; with index 0 this branch
    // is skipped whatever bIsAgree holds.
    if (!data->bIsAgree && data->iLanguageCode == kAgreeLanguage) {
        dk::AgreeManager::Instance().LoadAgreeScene(
            [] {
                hDataManager* state = hDataManager::getInstance();
                // Saved before consent is asked, so the next start skips the terms even if the app
                // closes during the consent step.
                state->bIsAgree = true;
                state->SaveData();
                startup::ConsentStep(startup::FinishStep); // no more-games page on this path
            },
            [] { dk::Engine::Current()->app().Quit(); }, kAgreeOption, kAgreeTitle);
    } else if (dk::MoreManager::Instance().IsMoreViewOk()) {
        startup::ConsentStep(
            [](bool) { dk::MoreManager::Instance().LoadMoreGameScene([] { startup::FinishStep(true); }); });
    } else {
        startup::ConsentStep(startup::FinishStep);
    }
}
