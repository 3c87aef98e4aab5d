#pragma once

#include "platform/engine/Behaviour.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace dk {

class Graphic;

// A clickable element. A click runs the handlers in the order they were added, only while the button
// is active (component enabled, object active in the hierarchy) and interactable (its own flag and
// every enclosing CanvasGroup). A disabled button component stops reacting without changing its look;
// a non-interactable one shows disabledColor on its target graphic.
class Button : public Behaviour {
public:
    // Tinted with the button's state; when null at creation, the Graphic on the button's own object.
    Graphic* targetGraphic = nullptr;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // The own flag and every CanvasGroup above (and on) the button's object.
    bool IsInteractable() const;

    void AddListener(std::function<void()> handler);
    // Binds the click to a registered operation: on click, `operation` runs with `arg` (as text, parsed
    // by the operation's argument kind) on target's object through the engine's operation registry.
    // A target destroyed in the meantime, or an operation that does not take the argument, is logged
    // and skipped.
    void AddOperation(Behaviour* target, const std::string& operation, const std::string& arg = "");
    void RemoveAllListeners();
    size_t ListenerCount() const { return m_handlers.size(); }

    // Runs the handlers when active and interactable; returns whether it did.
    bool Click();

    // Pressed look while a finger holds the button (set by the input router).
    void SetPressed(bool pressed);
    bool IsPressed() const { return m_pressed; }

    void Created() override;
    void Enabled() override;
    void EveryFrame() override;

private:
    static constexpr unsigned long long kNotSeen = ~0ULL;
    void ApplyTint();
    bool GroupsInteractable() const;

    bool m_interactable = true;
    bool m_groupsInteractable = true;           // every enclosing canvas group lets it be clicked
    unsigned long long m_groupsSeen = kNotSeen; // the engine's canvas group revision that answer is for
    bool m_pressed = false;
    std::vector<std::function<void()>> m_handlers;
};

} // namespace dk
