/*
 * Sets and reads the texture path on an object's mesh renderer.
 */
#include "play/MainTexture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"

void SetMainTexture(dk::GameObject& object, const std::string& picturePath) {
    auto* mesh = object.GetComponent<dk::MeshRenderer>();
    if (!mesh)
        return;
    // The result is not used: the path is set below even when the picture cannot be loaded.
    object.engine().resources().LoadSprite(picturePath);
    mesh->texture = picturePath;
}

std::string MainTexture(const dk::GameObject& object) {
    const auto* mesh = object.GetComponent<dk::MeshRenderer>();
    return mesh ? mesh->texture : std::string();
}
