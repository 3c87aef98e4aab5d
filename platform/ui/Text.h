#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace dk {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 text laid out in its object's rectangle. Only the description lives here; the desktop
// renderer shapes and rasterises it.
//
// Unlike images, texts are not raycast targets by default, so a label over a button never eats its
// clicks.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    enum class FontStyle { Normal, Bold, Italic, BoldItalic };

    std::string text;  // UTF-8; "\n" breaks a line
    std::string font;  // resource path of a font, "" = the renderer's default font
    int fontSize = 14; // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;    // multiple of the font's line height
    bool wrap = true;            // break lines at the rectangle's width; false lets them run on
    bool clipVertically = false; // drop lines that fall below the rectangle
    bool bestFit = false;        // shrink (down to minSize) or grow (up to maxSize) to fit the rectangle
    int minSize = 10;            // canvas units, with bestFit
    int maxSize = 40;            // canvas units, with bestFit
};

} // namespace dk
