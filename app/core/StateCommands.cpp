#include "app/core/Console.h"

namespace app {

// Game-state commands (set, get, dump) are added here.
void AddStateCommands(CommandTable& table) { (void)table; }

} // namespace app
