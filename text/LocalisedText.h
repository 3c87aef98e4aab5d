#pragma once

#include "platform/engine/Behaviour.h"
#include "text/Messages.h"

namespace dk {
class GameObject;
class Text;
} // namespace dk

// Writes the message's text for that language index into the text element; an unknown index (or no
// element) leaves the text as the scene has it. Returns whether it wrote.
bool SetLocalisedText(dk::Text* text, const lang::Message& message, int languageIndex);

// The language index the game state holds now (hDataManager.iLanguageCode); -1 without an engine.
int CurrentLanguageIndex();

// A text element that shows one fixed message in the player's language. It writes the text once, on
// its first frame, and never again: a language reported later shows on the next scene.
class LocalisedText : public dk::Behaviour {
public:
    dk::Text* text = nullptr; // the text element of its own object, found on the first frame

    void FirstFrame() override;

protected:
    explicit LocalisedText(const lang::Message& message) : m_message(message) {}

private:
    const lang::Message& m_message;
};
