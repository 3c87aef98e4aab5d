/*
 * Textures its object once, at creation; an upgrade level outside 0 to 3 leaves it as built.
 */
#include "play/NetTexture.h"

#include "play/MainTexture.h"
#include "play/RimDress.h"
#include "platform/engine/GameObject.h"
#include "state/hDataManager.h"

void NetTexture::Created() {
    if (const RimDress* dress = RimDressFor(hDataManager::getInstance()->iRimSizeUP))
        SetMainTexture(gameObject(), std::string(dress->ringPicture));
}
