#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the operations of "KessaManager", "GdprManager", "GdprPopup", "GdprScene" and "ImageLoader".
void RegisterStartupOperations(dk::OperationRegistry& registry);
