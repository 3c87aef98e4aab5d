/*
 * Registers one named call on each of two component types; the cast selects the overload of Play
 * that takes a state name alone.
 */
#include "platform/anim/AnimOperations.h"

#include "platform/anim/Animator.h"
#include "platform/anim/OneShotAnimation.h"
#include "platform/engine/Operations.h"

namespace dk {

void RegisterAnimOperations(OperationRegistry& registry) {
    registry.Add<Animator>("Animator", "Play",
                           static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    registry.Add<OneShotAnimation>("OneShotAnimation", "Reset", &OneShotAnimation::Reset);
}

} // namespace dk
