#include "play/InputManager.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

InputManager* InputManager::Instance() {
    return dk::Engine::Current()->Singleton<InputManager>("InputManager", false);
}

void InputManager::AddTouchEvent(const void* subscriber, touchDelegate callback) {
    touchEvent.push_back({subscriber, std::move(callback)});
}

void InputManager::RemoveTouchEvent(const void* subscriber) {
    std::erase_if(touchEvent, [subscriber](const Subscription& s) { return s.subscriber == subscriber; });
}

void InputManager::Created() {
    if (dk::PhysicsWorld* world = dk::PhysicsWorld::Of(engine()))
        world->SetGravity({0.0f, kGravityY, 0.0f});
}

void InputManager::PhysicsStep() { Dispatch(); }

void InputManager::EveryFrame() { Dispatch(); }

void InputManager::Dispatch() {
    if (touchEvent.empty())
        return;
    const dk::Input& input = engine().input();
    if (input.TouchCount() == 0)
        return;
    const dk::Touch& touch = input.GetTouch(0);
    if (touch.phase == dk::TouchPhase::Canceled)
        return;
    const glm::vec3 pos(touch.position.x, touch.position.y, 1.0f);
    const int phase = static_cast<int>(touch.phase);
    // By index over a copy: a callback may subscribe or unsubscribe while we walk the list.
    const std::vector<Subscription> subscribers = touchEvent;
    for (const Subscription& s : subscribers)
        s.callback(InputType::FINGER, phase, pos, 0);
}
