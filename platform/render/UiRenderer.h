#pragma once

#include "platform/engine/Services.h"
#include "platform/render/GlResources.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Rect.h"

#include <glm/glm.hpp>
#include <vector>

namespace dk {

class Engine;
struct UiDrawItem;

// Draws the UI canvases over the 3D scene in the UI walk's order: images (picture or plain colour,
// tinted, filled horizontally, vertically or radially, aspect kept when asked) and texts (shaped by
// the text cache in the given language, aligned in their rectangles, best fit, vertical clipping),
// both turned by the rotation of their objects and ancestors about each one's pivot. Canvases are
// clipped to the screen's frame; the side bands of a pillarboxed screen show the lowest canvas's
// backdrop picture, or else the 3D scene, dimmed.
class UiRenderer {
public:
    UiRenderer(TextureCache& textures, TextCache& texts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(Engine& engine, int width, int height, int language);
    int LastDrawCalls() const { return m_drawCalls; }
    // Texts drawn in the last frame that produced no pixels although they have visible characters.
    int LastBlankTexts() const { return m_blankTexts; }

private:
    // Whole pixels for glScissor.
    struct Scissor {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Quad {
        // Pixels, origin bottom-left: lower-left, lower-right, upper-left, upper-right corner of the
        // upright rectangle, turned by the element's rotation.
        glm::vec2 corners[4];
        float u0, v0, u1, v1; // picture coordinates, v = 0 at the picture's top row
    };
    // The quad of an upright screen rectangle with its picture coordinates, turned as the item's
    // object and its ancestors are rotated.
    static Quad MakeQuad(const UiDrawItem& item, const Rect& rect, float u0, float v0, float u1, float v1);
    enum class Mode { Solid = 0, Picture = 1, Coverage = 2 };
    // One quad to draw with its state. The frame's quads go to the GPU in one upload and are drawn
    // from it, since rewriting one small buffer per quad stalls software renderers on every draw.
    struct Pending {
        Quad quad;
        glm::vec4 color;
        Mode mode;
        GLuint texture;
        bool radial = false;
        float start = 0.0f, fill = 1.0f, direction = -1.0f;
        Scissor clip; // drawn only inside (the frame, narrowed for vertically clipped texts)
    };
    void DrawImage(const UiDrawItem& item);
    void DrawText(const UiDrawItem& item, int language);
    bool CoversFrame(const Rect& rect) const;
    // The scene's backdrop picture carried on into the side bands of a pillarboxed screen.
    void DrawBackdrop(const UiDrawItem& item, int width, int height);
    // The side bands of a pillarboxed screen: what is behind them dimmed.
    void DimBands(int width, int height);
    void Flush();

    PixelRect m_frameRect; // the screen's frame during Draw
    Scissor m_frame;       // the screen's frame during Draw: no canvas draws outside it
    std::vector<Pending> m_pending;
    std::vector<float> m_vertices;
    size_t m_capacity = 0; // quads the vertex buffer holds

    TextureCache& m_textures;
    TextCache& m_texts;
    GlProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
    int m_drawCalls = 0;
    int m_blankTexts = 0;
};

} // namespace dk
