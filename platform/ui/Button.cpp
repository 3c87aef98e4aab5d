/*
 * Turns a click into calls of stored handlers and shows the button's state as a tint on its target
 * graphic. Click asks the canvas groups afresh, while ApplyTint, run every frame, reuses its last
 * answer until the engine's canvas group revision moves. Bound operations are ordinary handlers
 * that check their target again at click time.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiComponents.h"

#include <algorithm>

namespace dk {

namespace {
// Only compares addresses and never follows the pointer, so it may be asked about a behaviour that
// has already been destroyed.
bool IsLive(Engine& engine, const Behaviour* behaviour) {
    const auto& all = engine.AllBehaviours();
    return std::find(all.begin(), all.end(), behaviour) != all.end();
}
} // namespace

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return m_interactable && GroupsInteractable();
}

// Starts at the button's own object, so a group there counts too; a disabled group locks nothing,
// and one locking ancestor is enough for false.
bool Button::GroupsInteractable() const {
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (FindComponent<const CanvasGroup>(
                *o, [](const CanvasGroup& g) { return g.IsEnabled() && !g.Interactable(); }))
            return false;
    return true;
}

// An empty function is dropped here, since calling it in Click would throw.
void Button::AddListener(std::function<void()> handler) {
    if (handler)
        m_handlers.push_back(std::move(handler));
}

void Button::AddOperation(Behaviour* target, const std::string& operation, const std::string& arg) {
    if (!target)
        return;
    // The handler keeps a raw pointer, so liveness is checked before target->gameObject() is
    // touched.
    AddListener([this, target, operation, arg] {
        Engine& eng = engine();
        if (!IsLive(eng, target)) {
            eng.log().Write("button " + gameObject().Name() + ": target of " + operation + " is gone");
            return;
        }
        if (eng.operations().CallOnObject(target->gameObject(), operation, arg) == 0)
            eng.log().Write("button " + gameObject().Name() + ": no operation " + operation + "(" + arg +
                            ") on " + target->gameObject().Name());
    });
}

void Button::RemoveAllListeners() {
    m_handlers.clear();
}

bool Button::Click() {
    if (!IsActive() || !IsInteractable())
        return false;
    // A handler may add or remove handlers, or destroy this button's object (deferred): run a copy.
    const std::vector<std::function<void()>> handlers = m_handlers;
    for (const auto& handler : handlers)
        handler();
    return true;
}

void Button::SetPressed(bool pressed) {
    m_pressed = pressed;
    ApplyTint();
}

void Button::Created() {
    if (!targetGraphic)
        targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Button::Enabled() {
    m_groupsSeen = kNotSeen; // a group may have changed while the button was inactive, unannounced
    ApplyTint();
}

void Button::EveryFrame() {
    ApplyTint(); // canvas groups above may have changed
}

void Button::ApplyTint() {
    if (!targetGraphic)
        return;
    const unsigned long long revision = engine().CanvasGroupRevision();
    // With m_groupsSeen at 7 and the revision at 8, the parents are walked once, then not again
    // until the revision moves.
    if (m_groupsSeen != revision) {
        m_groupsInteractable = GroupsInteractable();
        m_groupsSeen = revision;
    }
    if (!m_interactable || !m_groupsInteractable)
        targetGraphic->SetTint(disabledColor);
    else
        targetGraphic->SetTint(m_pressed ? pressedColor : normalColor);
}

} // namespace dk
