/*
 * Turns one frame's UI items into a list of coloured or textured quads, then draws that list with
 * OpenGL in the order it was built. Draw first works out the frame rectangle that the other
 * methods read, then walks the UI, and each visible image or text appends at most one quad of its
 * own. The dimmed side bands join the same list beneath the items. Flush uploads all the vertices
 * at once and issues one draw call per quad, so list order alone decides what lies on top.
 * Positions and clips share one system: screen pixels with y pointing up.
 */
#include "platform/render/UiRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/UiRotation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace dk {

namespace {

// Maps pixels to clip space: on a 1920 wide screen x 0 becomes -1, 960 becomes 0 and 1920 becomes
// 1.
const char* kVertex = R"(#version 330 core
in vec2 aPosition; // pixels, origin bottom-left
in vec2 aUv;
in vec2 aNormal;   // (location 1) the vertex's place in the rectangle, 0..1, y up
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = aNormal;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The wedge test measures how far a pixel lies from uStart in the fill direction. Filling
// clockwise from the top (uStart 90, uDirection -1), a pixel at the right has angle 0 and swept
// 90, so it shows once uFill reaches 0.25; one at the left has angle 180, giving -90, which GLSL's
// mod wraps to 270. Angles are taken in the 0..1 square, so in an oblong rectangle they stretch
// with it, and they follow the picture when it is rotated.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform vec4 uColor;
uniform int uMode;        // 0 plain colour, 1 picture, 2 text coverage
uniform sampler2D uTexture;
uniform int uRadial;      // 1: cut a wedge of uFill turns from uStart degrees
uniform float uStart;
uniform float uFill;
uniform float uDirection; // -1 clockwise, 1 counter-clockwise
out vec4 fragColor;
void main() {
    if (uRadial == 1) {
        vec2 d = vLocal - vec2(0.5);
        float angle = degrees(atan(d.y, d.x));
        float swept = mod((angle - uStart) * uDirection, 360.0);
        if (swept > uFill * 360.0)
            discard;
    }
    vec4 c = uColor;
    if (uMode == 1)
        c *= texture(uTexture, vUv);
    else if (uMode == 2)
        c.a *= texture(uTexture, vUv).r;
    if (c.a <= 0.0)
        discard;
    fragColor = c;
}
)";

// Where a text anchor places the text block: x 0 left .. 1 right, y 0 top .. 1 bottom.
glm::vec2 AnchorFactors(TextAnchor anchor) {
    // Relies on the enum running row by row from the top left, three per row: value 5 gives column
    // 2 and row 1, so (1, 0.5), the right middle.
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

TextStyle StyleOf(Text::FontStyle style) {
    switch (style) {
    case Text::FontStyle::Bold:
        return TextStyle::Bold;
    case Text::FontStyle::Italic:
        return TextStyle::Italic;
    case Text::FontStyle::BoldItalic:
        return TextStyle::BoldItalic;
    default:
        return TextStyle::Normal;
    }
}

// Separates text that is expected to draw nothing from text that should have left ink; only the
// former is kept out of m_blankTexts.
bool HasVisibleCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n' && c != '\t'; });
}

} // namespace

UiRenderer::UiRenderer(TextureCache& textures, TextCache& texts)
    : m_textures(textures), m_texts(texts), m_program(kVertex, kFragment) {
    // Needs a current OpenGL context. The buffer must be bound before the attribute pointers are
    // set, because each pointer records the buffer bound at that moment.
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Six floats per vertex, in the order Flush writes them: position, place in the rectangle,
    // picture coordinate.
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1); // aNormal carries the place in the rectangle
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

void UiRenderer::Draw(Engine& engine, int width, int height, int language) {
    m_drawCalls = 0;
    m_blankTexts = 0;
    m_pending.clear();
    m_frameRect = engine.screen().Frame();
    // Every pixel the frame touches; where a band meets the frame, the band's quad and the canvas's
    // quads share the edge, so each such pixel is drawn by one of them.
    const int left = static_cast<int>(std::floor(m_frameRect.x));
    const int bottom = static_cast<int>(std::floor(m_frameRect.y));
    // Rounded outwards: a frame from 240.5 to 1679.5 gives left 240 and width 1440, so partly
    // covered edge pixels stay inside the clip.
    m_frame = {left, bottom, static_cast<int>(std::ceil(m_frameRect.x + m_frameRect.width)) - left,
               static_cast<int>(std::ceil(m_frameRect.y + m_frameRect.height)) - bottom};
    bool bandsDone = false;
    VisitUi(engine, [&](const UiDrawItem& item) {
        // Comes before the band check, so a fully transparent item is never taken for the
        // backdrop.
        if (item.color.a <= 0.0f)
            return;
        if (!bandsDone) {
            // The lowest picture, when it covers the frame, is the scene's backdrop: it goes on into
            // the side bands, dimmed there with whatever 3D scene shows through.
            if (item.kind == UiDrawItem::Kind::Image && CoversFrame(item.screenRect))
                DrawBackdrop(item, width, height);
            DimBands(width, height);
            bandsDone = true;
        }
        if (item.kind == UiDrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item, language);
    });
    // With no visible item the callback never reached the bands, yet the 3D scene at the sides
    // still has to be dimmed.
    if (!bandsDone)
        DimBands(width, height);
    // Set after the walk, so GL state changed while items were gathered does not matter here.
    // Flush relies on this program, its uScreen and texture unit 0 being active.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program.Use();
    glUniform2f(m_program.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    Flush();
}

void UiRenderer::Flush() {
    if (m_pending.empty())
        return;
    // Four vertices per quad (a triangle strip): position, place in the rectangle, picture coordinate.
    m_vertices.clear();
    for (const Pending& p : m_pending) {
        const Quad& q = p.quad;
        const glm::vec2* c = q.corners;
        // Corners run bottom left, bottom right, top left, top right, as the strip needs. The
        // bottom pair takes v1 and the top pair v0, since v grows downwards in the stored picture.
        m_vertices.insert(m_vertices.end(),
                          {c[0].x, c[0].y, 0.0f, 0.0f, q.u0, q.v1, c[1].x, c[1].y, 1.0f, 0.0f, q.u1, q.v1,
                           c[2].x, c[2].y, 0.0f, 1.0f, q.u0, q.v0, c[3].x, c[3].y, 1.0f, 1.0f, q.u1, q.v0});
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const auto bytes = static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float));
    // Capacity counts quads, not bytes, and never shrinks. Ten quads against a capacity of 8 raise
    // it to 20, or 20 * 24 * 4 = 1920 bytes.
    if (m_pending.size() > m_capacity)
        m_capacity = m_pending.size() * 2;
    // Fresh storage every frame (orphaning), so the upload never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * 24 * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_vertices.data());
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const Pending& p = m_pending[i];
        glUniform4fv(m_program.Uniform("uColor"), 1, glm::value_ptr(p.color));
        glUniform1i(m_program.Uniform("uMode"), static_cast<int>(p.mode));
        glUniform1i(m_program.Uniform("uRadial"), p.radial ? 1 : 0);
        // The shader reads these three only when uRadial is 1, so values left by an earlier quad
        // have no effect on plain ones.
        if (p.radial) {
            glUniform1f(m_program.Uniform("uStart"), p.start);
            glUniform1f(m_program.Uniform("uFill"), p.fill);
            glUniform1f(m_program.Uniform("uDirection"), p.direction);
        }
        glScissor(p.clip.x, p.clip.y, p.clip.width, p.clip.height);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
        ++m_drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Tests the item's rectangle before fitting and rotation. The slack accepts small gaps: a frame
// spanning 240 to 1680 is covered by 241 to 1679.
bool UiRenderer::CoversFrame(const Rect& rect) const {
    constexpr float kSlack = 1.0f; // pixels
    return rect.min.x <= m_frameRect.x + kSlack && rect.min.y <= m_frameRect.y + kSlack &&
           rect.max.x >= m_frameRect.x + m_frameRect.width - kSlack &&
           rect.max.y >= m_frameRect.y + m_frameRect.height - kSlack;
}

void UiRenderer::DrawBackdrop(const UiDrawItem& item, int width, int height) {
    // Without side bands there is nothing to extend into; the second test also keeps the division
    // below from hitting zero.
    if (m_frame.width >= width || m_frameRect.width <= 0.0f)
        return;
    // Grown about its centre until it spans the screen's width, keeping its aspect.
    UiDrawItem wide = item;
    // On a 1920 wide screen a 1440 wide frame gives 4/3, so a 1440 by 1080 picture becomes 1920 by
    // 1440 and the screen edge cuts off the surplus height. Draw still adds the picture at its
    // normal size afterwards.
    const float grow = static_cast<float>(width) / m_frameRect.width;
    const glm::vec2 centre = item.screenRect.Center();
    const glm::vec2 half = item.screenRect.Size() * (0.5f * grow);
    wide.screenRect = Rect{centre - half, centre + half};
    const size_t before = m_pending.size();
    DrawImage(wide);
    // DrawImage clips to the frame, which would hide the parts meant for the bands. It may also
    // add nothing for an empty rectangle, and then back() would not be this picture.
    if (m_pending.size() > before)
        m_pending.back().clip = Scissor{0, 0, width, height};
}

void UiRenderer::DimBands(int width, int height) {
    if (m_frame.width >= width)
        return;
    const glm::vec4 shade(0.02f, 0.03f, 0.06f, 0.72f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Edges where the frame's own are, so that no column is left to neither the bands nor the frame.
    const float left = m_frameRect.x;
    const float right = m_frameRect.x + m_frameRect.width;
    for (const Rect& band : {Rect{{0.0f, 0.0f}, {left, h}}, Rect{{right, 0.0f}, {w, h}}}) {
        // An opacity of 0.72 lets 28 percent of what lies beneath show through. The clip is the
        // whole screen because the bands lie outside the frame.
        Pending p{Quad{{band.min, {band.max.x, band.min.y}, {band.min.x, band.max.y}, band.max}, 0, 0, 1, 1},
                  shade, Mode::Solid, 0};
        p.clip = Scissor{0, 0, width, height};
        m_pending.push_back(p);
    }
}

UiRenderer::Quad UiRenderer::MakeQuad(const UiDrawItem& item, const Rect& rect, float u0, float v0, float u1,
                                      float v1) {
    // v0 belongs to the top edge and v1 to the bottom. For the lower quarter of a picture (y 0 to
    // 0.25, counted upwards) DrawImage passes v0 0.75 and v1 1.
    Quad quad{{rect.min, {rect.max.x, rect.min.y}, {rect.min.x, rect.max.y}, rect.max}, u0, v0, u1, v1};
    const UiRotation rotation = UiRotation::Of(item.graphic->gameObject());
    // Only the corners turn; the clip set by the callers stays upright.
    if (!rotation.None())
        for (glm::vec2& corner : quad.corners)
            corner = rotation.Apply(corner);
    return quad;
}

void UiRenderer::DrawImage(const UiDrawItem& item) {
    const Image& image = *item.image;
    // A zero texture falls back to Solid below, so the item shows as a rectangle in its own
    // colour.
    const GLuint texture = m_textures.Get(image.sprite, TextureCache::Use::Ui);
    const Rect rect = image.FittedRect(item.screenRect);
    const bool radial = image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360;
    Image::Quad part{rect, {{0.0f, 0.0f}, {1.0f, 1.0f}}};
    // Straight fills shrink the rectangle and its picture coordinates together. A radial fill
    // keeps the full quad and leaves the cutting to the shader.
    if (image.type == Image::Type::Filled && !radial)
        part = image.FilledQuad(rect);
    if (part.rect.Width() <= 0.0f || part.rect.Height() <= 0.0f)
        return;
    // Image picture coordinates have their origin at the lower-left; textures store the top row first.
    Pending p{
        MakeQuad(item, part.rect, part.uv.min.x, 1.0f - part.uv.max.y, part.uv.max.x, 1.0f - part.uv.min.y),
        item.color, texture ? Mode::Picture : Mode::Solid, texture};
    p.clip = m_frame;
    if (radial) {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
        p.radial = true;
        // Clamped because the origin indexes a table of four.
        p.start = kStart[std::clamp(image.fillOrigin, 0, 3)];
        p.fill = image.ClampedFill();
        p.direction = image.fillClockwise ? -1.0f : 1.0f;
    }
    m_pending.push_back(p);
}

void UiRenderer::DrawText(const UiDrawItem& item, int language) {
    const Text& text = *item.text;
    if (text.text.empty())
        return;
    const Rect rect = item.screenRect;
    const float ppu = item.pixelsPerUnit;
    TextRequest request;
    request.text = text.text;
    request.style = StyleOf(text.fontStyle);
    request.lineSpacing = text.lineSpacing;
    request.language = language;
    const glm::vec2 anchor = AnchorFactors(text.alignment);
    request.alignX = anchor.x;
    // Zero means no wrapping, so a rectangle narrower than one pixel is raised to 1 to keep
    // wrapping on.
    request.wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(rect.Width()))) : 0;
    int size = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * ppu));
    // Wrap width, style, spacing and language must already be in the request here, since the
    // fitting works from it. The bounds are kept at 1 or more and in order, even if maxSize is
    // below minSize.
    if (text.bestFit) {
        const int minPx = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.minSize) * ppu)));
        const int maxPx =
            std::max(minPx, static_cast<int>(std::lround(static_cast<float>(text.maxSize) * ppu)));
        size = m_texts.FitSize(request, minPx, maxPx, static_cast<int>(rect.Width()),
                               static_cast<int>(rect.Height()));
    }
    request.pixelSize = std::max(1, size);
    const TextCache::Entry& entry = m_texts.Get(request);
    if (!entry.texture) {
        if (HasVisibleCharacters(text.text))
            ++m_blankTexts;
        return;
    }
    // The spare room is shared out by the anchor: an 80 pixel wide text centred in a 200 pixel
    // rectangle starting at 100 begins at 160. Text larger than its rectangle makes the difference
    // negative and spills over evenly when centred.
    const float w = static_cast<float>(entry.width);
    const float h = static_cast<float>(entry.height);
    // Whole pixels keep the glyphs crisp.
    const float x0 = std::round(rect.min.x + (rect.Width() - w) * anchor.x);
    const float top = std::round(rect.max.y - (rect.Height() - h) * anchor.y);
    Pending p{MakeQuad(item, Rect{{x0, top - h}, {x0 + w, top}}, 0.0f, 0.0f, 1.0f, 1.0f), item.color,
              Mode::Coverage, entry.texture};
    p.clip = m_frame;
    // Narrows only the vertical extent, within the frame, so long lines may still run past the
    // sides. The height is held at 0 or more because glScissor rejects negative sizes.
    if (text.clipVertically) {
        const int bottom = std::max(m_frame.y, static_cast<int>(std::floor(rect.min.y)));
        const int top = std::min(m_frame.y + m_frame.height, static_cast<int>(std::floor(rect.min.y)) +
                                                                 static_cast<int>(std::ceil(rect.Height())));
        p.clip.y = bottom;
        p.clip.height = std::max(0, top - bottom);
    }
    m_pending.push_back(p);
}

} // namespace dk
