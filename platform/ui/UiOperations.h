#pragma once

namespace dk {

class OperationRegistry;

// Operations of the UI components reachable by name (console scripts, scene data).
void RegisterUiOperations(OperationRegistry& registry);

} // namespace dk
