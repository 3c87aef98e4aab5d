#pragma once

#include "platform/engine/Behaviour.h"
#include "play/InputType.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

// The shooting scene's input object: turns the first finger on the screen into touch events and hands
// each one to every subscriber, once per frame and once per physics step (so a subscriber may see the
// same phase of the same touch several times in a row). Also sets the world's gravity for the balls.
class InputManager : public dk::Behaviour {
public:
    // (type, touch phase 0 began .. 4 cancelled, screen position in pixels with z = 1, touch id)
    using touchDelegate = std::function<void(InputType type, int phase, glm::vec3 pos, int id)>;

    struct Subscription {
        const void* subscriber = nullptr; // identifies the callback for removal
        touchDelegate callback;
        bool removed = false; // unsubscribed during a dispatch; dropped when the dispatch ends
    };

    static constexpr float kGravityY = -60.0f; // units per second squared; the throw is tuned to it

    // Subscribers in subscription order.
    std::vector<Subscription> touchEvent;

    // The scene's input object: the registered one, else one found in the scene, else a new object
    // "InputManager" carrying one. Not kept across scene loads.
    static InputManager* Instance();

    // Both may be called by a callback during a dispatch: a subscriber added then hears from the next
    // dispatch on, one removed then is not called again, not even later in the same dispatch.
    void AddTouchEvent(const void* subscriber, touchDelegate callback);
    void RemoveTouchEvent(const void* subscriber);

    void Created() override;
    void PhysicsStep() override;
    void EveryFrame() override;

private:
    void Dispatch();
    void ApplyDeferredChanges();

    // While a dispatch walks touchEvent the list keeps its size and place: additions wait here and
    // removals only mark the subscription, until the walk is over.
    int _dispatching = 0; // nesting depth of dispatches in progress
    std::vector<Subscription> _addedDuringDispatch;
    bool _removedDuringDispatch = false;
};
