#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>

// The intro scene's behaviour: the start-up sequence. It loads the game state, initialises the store
// and the more-games service, waits, then passes the gates in their fixed order: the terms agreement
// (language index 1 until accepted), consent, the more-games page (when allowed and the terms were not
// asked), and finally advertising and the main menu.
class IntroScene : public dk::Behaviour {
public:
    static constexpr float kIntroSeconds = 1.5f; // scaled game time before the gates
    static constexpr const char* kPackageName = "com.quenzal.dunkavor";
    static constexpr int kAgreeOption = 0;
    static constexpr const char* kAgreeTitle = "WorldDunkAvor";
    static constexpr int kAgreeLanguage = 1; // the one language index that is asked to agree

    void Created() override;
    void FirstFrame() override;

private:
    dk::Sequence IntroFinish();
};

// The steps of the start-up. They run after the intro scene may have been replaced (by the terms
// agreement or the more-games page), so they reach everything through the current engine.
namespace startup {
// Settles consent, then runs the continuation once (with a value the start-up ignores).
void ConsentStep(std::function<void(bool)> continuation);
// Initialises advertising, then loads the main menu; the value is ignored.
void FinishStep(bool ignored);
// Loads the main menu in the current engine.
void LoadMainMenu();
} // namespace startup
