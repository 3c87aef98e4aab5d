#pragma once

#include "platform/render/GlResources.h"

#include <map>
#include <memory>
#include <string>

namespace dk {

class Engine;
class MeshRenderer;

// Draws every visible MeshRenderer of the engine through the main camera: lit by one sun and a sky
// ambient, textured, opaque objects first, then transparent ones (alpha below 1, nets) far to near.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);

    // Clears the viewport with the camera's clear colour (dark grey without a camera) and draws.
    void Draw(Engine& engine, int width, int height);
    int LastDrawCalls() const { return m_drawCalls; }

private:
    const GpuMesh& MeshFor(const MeshRenderer& mesh);

    TextureCache& m_textures;
    GlProgram m_program;
    std::map<std::string, std::unique_ptr<GpuMesh>> m_meshes;
    int m_drawCalls = 0;
};

} // namespace dk
