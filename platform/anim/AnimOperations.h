#pragma once

namespace dk {

class OperationRegistry;

// Operations of animators and one-shot animations reachable by name (console scripts, scene data).
void RegisterAnimOperations(OperationRegistry& registry);

} // namespace dk
