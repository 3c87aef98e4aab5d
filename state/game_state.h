#pragma once

// The game state and its persistence: include this to reach hDataManager.
#include "state/hDataManager.h"
