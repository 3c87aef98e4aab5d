#pragma once

namespace dk {

// What the engine's frame loop needs of a physics world. The Bullet-backed world in platform/physics
// implements it; a fresh world is made for every scene load.
class PhysicsServer {
public:
    virtual ~PhysicsServer() = default;
    // One fixed step of dt seconds: push transforms moved by code, step, write dynamic poses back.
    virtual void Step(float dt) = 0;
    // Contact-begin and trigger-enter events of the step just taken.
    virtual void DispatchEvents() = 0;
};

} // namespace dk
