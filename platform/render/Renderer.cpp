/*
 * Draws the scene, then the interface over it, and ages cached texts only after both passes have
 * finished.
 */
#include "platform/render/Renderer.h"

namespace dk {

Renderer::Renderer(const FontLibrary& fonts)
    : m_rasterizer(fonts), m_texts(m_rasterizer), m_scene(m_textures), m_ui(m_textures, m_texts) {}

void Renderer::Render(Engine& engine, int width, int height, int language) {
    m_scene.Draw(engine, width, height);
    m_ui.Draw(engine, width, height, language);
    m_texts.EndFrame();
}

} // namespace dk
