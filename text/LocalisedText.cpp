#include "text/LocalisedText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"
#include "text/Localisation.h"

bool SetLocalisedText(dk::Text* text, const lang::Message& message, int languageIndex) {
    if (!text)
        return false;
    std::optional<std::string_view> localised = lang::Localised(message, languageIndex);
    if (!localised)
        return false;
    text->text.assign(localised->data(), localised->size());
    return true;
}

int CurrentLanguageIndex() {
    // Without a game state (no engine on this thread) there is no language: leave the scene as it is.
    hDataManager* state = hDataManager::getInstance();
    return state ? state->iLanguageCode : -1;
}

void LocalisedText::FirstFrame() {
    text = gameObject().GetComponent<dk::Text>();
    SetLocalisedText(text, m_message, CurrentLanguageIndex());
}
