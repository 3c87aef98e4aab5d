/*
 * Connects the page's canvas to the game: it creates the WebGL2 context, keeps the pixel size in
 * step with the CSS size, and turns browser touch and mouse events into a single touch for the
 * input. The browser calls OnTouch or OnMouse, which reduce the event to a finger action and pass
 * it to OnFinger; that converts the position and tells the input. The conversion uses the sizes
 * stored by the last RefreshDrawableSize, so that must run after a resize before positions are
 * right again.
 */
#include "platform/web/WebCanvas.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stdexcept>
#include <string>

namespace dk {

namespace {
constexpr const char* kCanvas = "#canvas";
// Drawn pixels per CSS pixel at most: a 3x phone is drawn at 2x and scaled up by the browser, which
// saves more than half the fill rate for a difference the eye hardly sees at that density.
constexpr double kMaxPixelRatio = 2.0;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    const auto what = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebCanvas::Finger::Down
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebCanvas::Finger::Move
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebCanvas::Finger::Up
                                                           : WebCanvas::Finger::Cancel;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that rest unchanged during this event; without the check,
        // one finger lifting would be reported as an Up for the others too.
        if (touch.isChanged)
            canvas->OnFinger(what, touch.identifier, touch.targetX, touch.targetY);
    }
    return EM_TRUE; // no scrolling, zooming or synthesised mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    // A move carries no meaningful button, so the left-button test applies to presses and releases
    // only.
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0)
        return EM_FALSE;
    const auto what = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebCanvas::Finger::Down
                      : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebCanvas::Finger::Up
                                                         : WebCanvas::Finger::Move;
    // The mouse takes the id -1, so it goes through the same first-finger rule as touches.
    canvas->OnFinger(what, -1, event->targetX, event->targetY);
    return EM_TRUE;
}
} // namespace

WebCanvas::WebCanvas() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    // Phone screens have small pixels: at two or more pixels per CSS pixel, edges are smooth without
    // multisampling, which costs a phone's GPU (and a software renderer) most of its fill rate.
    attributes.antialias = emscripten_get_device_pixel_ratio() < 2.0 ? EM_TRUE : EM_FALSE;
    m_context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (m_context <= 0)
        throw std::runtime_error("this browser gives no WebGL2 context (error " + std::to_string(m_context) +
                                 ")");
    emscripten_webgl_make_context_current(m_context);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    // Listens on the window because a button released outside the canvas would otherwise go unseen
    // and leave the finger down.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    RefreshDrawableSize();
}

WebCanvas::~WebCanvas() {
    // Removes every listener registered through Emscripten's HTML5 API, not just the ones set
    // above. The callbacks hold a pointer to this object, so they must not outlive it.
    emscripten_html5_remove_all_event_listeners();
    if (m_context > 0)
        emscripten_webgl_destroy_context(m_context);
}

glm::ivec2 WebCanvas::RefreshDrawableSize() {
    double w = 1.0, h = 1.0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    // At least 1 in each direction, since ToPixel divides by it.
    m_css = {std::max(1.0, w), std::max(1.0, h)};
    // A canvas 390 CSS pixels wide on a 3x phone gets 780 pixels, not 1170. Adding 0.5 below
    // rounds to the nearest pixel.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const glm::ivec2 pixels{std::max(1, static_cast<int>(m_css.x * ratio + 0.5)),
                            std::max(1, static_cast<int>(m_css.y * ratio + 0.5))};
    // Setting a canvas's size clears it and reallocates its buffer even if the size is the same,
    // so it is done only on a change.
    if (pixels != m_drawable)
        emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    m_drawable = pixels;
    return m_drawable;
}

glm::vec2 WebCanvas::ToPixel(double cssX, double cssY) const {
    const double x = std::clamp(cssX / m_css.x, 0.0, 1.0) * m_drawable.x;
    // CSS y grows downwards, hence the flip. With a CSS size of 400x800 and a drawable of
    // 800x1600, (100, 200) becomes (200, 1200). Positions outside the canvas are clamped to its
    // edge.
    const double y = (1.0 - std::clamp(cssY / m_css.y, 0.0, 1.0)) * m_drawable.y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void WebCanvas::OnFinger(Finger what, long id, double cssX, double cssY) {
    if (!m_input)
        return;
    const glm::vec2 pixel = ToPixel(cssX, cssY);
    switch (what) {
    case Finger::Down:
        // A second finger is ignored while the first is down. It doesn't take over when the first
        // lifts either: its moves don't match m_fingerId, and only a new Down starts a touch.
        if (!m_fingerDown) {
            m_fingerDown = true;
            m_fingerId = id;
            m_input->SetFingerDown(pixel);
        }
        break;
    case Finger::Move:
        if (m_fingerDown && id == m_fingerId)
            m_input->SetFingerDown(pixel);
        break;
    case Finger::Up:
        if (m_fingerDown && id == m_fingerId) {
            m_fingerDown = false;
            m_input->SetFingerUp(pixel);
        }
        break;
    case Finger::Cancel:
        if (m_fingerDown && id == m_fingerId) {
            m_fingerDown = false;
            // Reported as a cancelled touch instead of a lifted finger, so the input can tell an
            // interruption from a release.
            m_input->SetTouch(TouchPhase::Canceled, pixel);
        }
        break;
    }
}

extern "C" int dk_web_open_tab(const char* url); // platform/web/web_library.js

bool OpenWebPageInTab(const char* url) {
    return dk_web_open_tab(url) != 0;
}

} // namespace dk
