#pragma once

#include "platform/engine/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

#include <memory>
#include <string>

namespace dk {

// A picture drawn in its object's rectangle, tinted by its colour and optionally filled from one end.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1;
    static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

    std::shared_ptr<const Sprite> sprite; // null draws a plain coloured rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true; // Radial360 only
    float fillAmount = 1.0f;   // 0..1, used with Type::Filled; values outside are clamped when drawn
    bool preserveAspect = false;

    // Loads the picture by resource path through the engine's resources; "" clears it. A missing
    // picture gives an empty sprite that keeps its path (the log says which).
    void SetSprite(const std::string& path);
    // The resource path of the picture, "" when there is none.
    std::string SpritePath() const;
    // Sizes the rectangle to the picture's pixels (one canvas unit per picture pixel). Does nothing
    // without a picture or a RectTransform.
    void SetNativeSize();

    float ClampedFill() const;

    // The part of rect shown by a Simple image or a horizontal or vertical fill, with the matching
    // picture coordinates (0..1, origin at the picture's lower-left corner). A radial fill returns the
    // whole rect; the renderer cuts the wedge from fillAmount, fillOrigin and fillClockwise.
    struct Quad {
        Rect rect;
        Rect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
    };
    Quad FilledQuad(const Rect& rect) const;
    // With preserveAspect, the largest rect of the picture's aspect centred in rect; else rect.
    Rect FittedRect(const Rect& rect) const;
};

} // namespace dk
