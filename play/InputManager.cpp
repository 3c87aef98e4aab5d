/*
 * Passes the first finger's touch to the subscribers from both the physics step and the frame
 * update. A callback may subscribe or unsubscribe while the list is being walked, so such changes
 * are held back and applied when the outermost walk ends.
 */
#include "play/InputManager.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

InputManager* InputManager::Instance() {
    return dk::Engine::Current()->Singleton<InputManager>("InputManager", false);
}

// Appending to touchEvent during a walk could reallocate it and move the callback that is running.
void InputManager::AddTouchEvent(const void* subscriber, touchDelegate callback) {
    (_dispatching > 0 ? _addedDuringDispatch : touchEvent).push_back({subscriber, std::move(callback)});
}

void InputManager::RemoveTouchEvent(const void* subscriber) {
    auto matches = [subscriber](const Subscription& s) { return s.subscriber == subscriber; };
    // Nothing walks the waiting list, so its entries can go at once; a subscriber added and
    // removed within one dispatch is never called.
    std::erase_if(_addedDuringDispatch, matches);
    if (_dispatching == 0) {
        std::erase_if(touchEvent, matches);
        return;
    }
    // The callback being run may be among them: it is only destroyed once the walk is over.
    for (Subscription& s : touchEvent)
        if (matches(s)) {
            s.removed = true;
            _removedDuringDispatch = true;
        }
}

void InputManager::Created() {
    if (dk::PhysicsWorld* world = dk::PhysicsWorld::Of(engine()))
        world->SetGravity({0.0f, kGravityY, 0.0f});
}

void InputManager::PhysicsStep() {
    Dispatch();
}

void InputManager::EveryFrame() {
    Dispatch();
}

void InputManager::Dispatch() {
    if (touchEvent.empty())
        return;
    const dk::Input& input = engine().input();
    if (input.TouchCount() == 0)
        return;
    const dk::Touch& touch = input.GetTouch(0);
    // A cancelled touch is not passed on, so callbacks see phases 0 to 3 only.
    if (touch.phase == dk::TouchPhase::Canceled)
        return;
    const glm::vec3 pos(touch.position.x, touch.position.y, 1.0f);
    const int phase = static_cast<int>(touch.phase);
    // By index over the live list, whose size and place stay fixed while any walk runs (see
    // AddTouchEvent and RemoveTouchEvent), so the walk needs no copy of it.
    struct Walk {
        InputManager& input;
        explicit Walk(InputManager& owner) : input(owner) { ++input._dispatching; }
        ~Walk() {
            // With nested dispatches only the last one out applies the changes, as an outer walk
            // still relies on its indexes.
            if (--input._dispatching == 0)
                input.ApplyDeferredChanges();
        }
    } walk(*this);
    const size_t count = touchEvent.size();
    for (size_t i = 0; i < count; ++i)
        if (!touchEvent[i].removed)
            touchEvent[i].callback(InputType::FINGER, phase, pos, 0);
}

void InputManager::ApplyDeferredChanges() {
    if (_removedDuringDispatch) {
        // A subscriber that left and joined again in one dispatch loses only its marked entry; the
        // new one is appended at the end.
        std::erase_if(touchEvent, [](const Subscription& s) { return s.removed; });
        _removedDuringDispatch = false;
    }
    for (Subscription& s : _addedDuringDispatch)
        touchEvent.push_back(std::move(s));
    _addedDuringDispatch.clear();
}
