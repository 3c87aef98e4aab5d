/*
 * Answers the consent question with a constant no, and forwards Show by type and operation name
 * through the current engine, which must exist.
 */
#include "menu/MenuConsent.h"

#include "platform/engine/Engine.h"

namespace menu_consent {

bool IsEU() { return false; }

void Show() {
    dk::Engine& engine = *dk::Engine::Current();
    engine.operations().CallOnType(engine, "KessaManager", "Show", "");
}

} // namespace menu_consent
