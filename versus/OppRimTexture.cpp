/*
 * Applies the table entry for a rim-size level to a rim's picture and scale; RimMove_m uses the
 * same function for the player's rim.
 */
#include "versus/OppRimTexture.h"

#include "platform/engine/GameObject.h"
#include "play/MainTexture.h"
#include "play/RimDress.h"
#include "state/hDataManager.h"

#include <string>

void DressRimForLevel(dk::GameObject& rim, int32_t rimSizeLevel) {
    const RimDress* dress = RimDressFor(rimSizeLevel);
    if (!dress)
        return;
    SetMainTexture(rim, std::string(dress->ringPicture));
    // The growth is added to the present scale, so a second call on the same rim would enlarge it
    // again.
    rim.transform().localScale.x += dress->scaleAdd;
    rim.transform().localScale.y += dress->scaleAdd;
}

void OppRimTexture::Created() {
    const int32_t level = hDataManager::getInstance()->iOppRimUp;
    DressRimForLevel(gameObject(), level);
    if (const RimDress* dress = RimDressFor(level); dress && Net)
        SetMainTexture(*Net, std::string(dress->ringPicture));
}
