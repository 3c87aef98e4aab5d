/*
 * Reads bIsGoogleSign again on every frame, so a sign-in or sign-out made elsewhere reaches the
 * pictures without anyone calling this class.
 */
#include "menu/GooSignBt.h"

#include "menu/MenuUi.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"

void GooSignBt::Refresh() {
    const bool signedIn = hDataManager::getInstance()->bIsGoogleSign;
    dk::GameObject* shown = signedIn ? gooSignOutImg : gooSignInImg;
    menu_ui::SetShown(signedIn ? gooSignInImg : gooSignOutImg, false);
    menu_ui::SetShown(shown, true);
    // With no picture to show, the button keeps its earlier target.
    if (auto* button = gameObject().GetComponent<dk::Button>(); button && shown)
        button->targetGraphic = shown->GetComponent<dk::Image>();
}
