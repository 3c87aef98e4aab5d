#pragma once

namespace dk {

class OperationRegistry;

// Operations of the UI, audio and animation components reachable by name (console scripts, buttons
// bound by scene data): Image, AudioSource, Animator, OneShotAnimation.
void RegisterUiOperations(OperationRegistry& registry);

} // namespace dk
