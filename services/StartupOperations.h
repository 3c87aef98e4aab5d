#pragma once

namespace dk {
class OperationRegistry;
}

// Registers the operations of "KessaManager", "GdprManager", "GdprPopup", "GdprScene", "ImageLoader" and "HttpManager".
void RegisterStartupOperations(dk::OperationRegistry& registry);
