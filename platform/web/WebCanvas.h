#pragma once

#include <glm/glm.hpp>
#include <map>

namespace dk {

class Input;

// The page's <canvas id="canvas"> with a WebGL2 context: its drawable is the canvas's CSS size times
// the device pixel ratio, re-read every frame (rotation, resize). Touches and the mouse are fingers;
// as on the desktop, the first finger down is the game's touch and others wait until it lifts.
// Positions go to the input in drawable pixels with the origin at the bottom-left.
class WebCanvas {
public:
    WebCanvas(); // throws std::runtime_error when the browser gives no WebGL2 context
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // The fingers go to input from now on (nullptr: nowhere, as during scripted runs).
    void SetInput(Input* input) { m_input = input; }
    // Matches the canvas's pixel size to its CSS size; returns the drawable size.
    glm::ivec2 RefreshDrawableSize();
    glm::ivec2 DrawableSize() const { return m_drawable; }

    // A finger event in CSS pixels of the canvas; id -1 is the mouse.
    enum class Finger { Down, Move, Up, Cancel };
    void OnFinger(Finger what, long id, double cssX, double cssY);

private:
    glm::vec2 ToPixel(double cssX, double cssY) const;

    Input* m_input = nullptr;
    int m_context = 0;
    glm::ivec2 m_drawable{1};
    glm::dvec2 m_css{1.0};
    bool m_fingerDown = false;
    long m_fingerId = 0;
};

// Opens an http or https address in a new tab; other schemes are refused (false).
bool OpenWebPageInTab(const char* url);

} // namespace dk
