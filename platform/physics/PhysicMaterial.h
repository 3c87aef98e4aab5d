#pragma once

namespace dk {

// Surface of a collider. When two colliders touch, each value is the average of the two surfaces'
// values: bounciness 0.8 against 0.4 bounces with 0.6, friction 0.6 against 0.2 rubs with 0.4.
struct PhysicMaterial {
    float bounciness = 0.0f; // 0 (no bounce) .. 1 (keeps the whole normal speed)
    float friction = 0.6f;   // Coulomb coefficient, 0 = ice

    bool operator==(const PhysicMaterial&) const = default;
};

} // namespace dk
