#pragma once

#include <string>

namespace dk {
class GameObject;
}

// Puts the picture at a resource path on the object's mesh as its main texture (and asks the resources
// for it, so a missing picture is logged). Does nothing on an object without a mesh.
void SetMainTexture(dk::GameObject& object, const std::string& picturePath);
// The resource path of the object's main texture, "" when it has none or no mesh.
std::string MainTexture(const dk::GameObject& object);
