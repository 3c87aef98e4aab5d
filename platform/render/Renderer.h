#pragma once

#include "platform/render/GlResources.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/UiRenderer.h"

namespace dk {

class Engine;

// The frame: the 3D scene through the main camera, then the UI canvases on top. Needs a current
// OpenGL 3.3 core context for its whole life.
class Renderer {
public:
    explicit Renderer(const FontLibrary& fonts);

    // language: the language index whose fonts draw the texts (0..15).
    void Render(Engine& engine, int width, int height, int language);

    int LastDrawCalls() const { return m_scene.LastDrawCalls() + m_ui.LastDrawCalls(); }
    int LastBlankTexts() const { return m_ui.LastBlankTexts(); }
    TextCache& texts() { return m_texts; }
    TextRasterizer& rasterizer() { return m_rasterizer; }

private:
    TextRasterizer m_rasterizer;
    TextureCache m_textures;
    TextCache m_texts;
    SceneRenderer m_scene;
    UiRenderer m_ui;
};

} // namespace dk
