/*
 * Passes this object's own Image and the current sNation to ShowFlag in FirstFrame; nothing here
 * follows later changes.
 */
#include "versus/myNationFlag.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"
#include "versus/VersusPictures.h"

void myNationFlag::FirstFrame() {
    versus_ui::ShowFlag(gameObject().GetComponent<dk::Image>(), hDataManager::getInstance()->sNation);
}
