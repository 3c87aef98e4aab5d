#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

namespace dk {

class Canvas;
class GameObject;

// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Units are canvas units (reference pixels of the canvas scaler). The anchors are fractions 0..1 of the
// parent's rectangle: equal anchors pin the element to one point of the parent, different anchors
// stretch it with the parent. The pivot (fractions of the element's own size) is the point that the
// anchored position places and around which the object's local scale applies.
//
// The anchored position is the object's transform().localPosition (x, y): moving or translating the
// object's transform moves the rectangle, and reading the anchored position reads the transform. z is
// ignored. The transform's local scale (x, y) scales the rectangle and its children around the pivot;
// rotation leaves the layout and hit testing alone (the renderer turns what it draws about the pivot).
//
// An object under a canvas without a RectTransform is laid out as one that stretches over its parent
// (anchors 0..1, size delta 0, pivot at the centre).
class RectTransform : public Behaviour {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f}; // canvas units: own size minus the span of the anchors

    glm::vec2 AnchoredPosition() const; // canvas units, from the anchors' reference point to the pivot
    void SetAnchoredPosition(const glm::vec2& position);

    // Lower-left and upper-right corners relative to the anchors (the offsets). Setting one
    // keeps the other corner where it is.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(const glm::vec2& offset);
    void SetOffsetMax(const glm::vec2& offset);

    // Sets both anchors; StretchToParent makes the rectangle cover its parent exactly.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void StretchToParent();

    // The rectangle in its own units relative to the pivot (size = parent span of the anchors + sizeDelta).
    Rect LocalRect() const;
    glm::vec2 Size() const { return LocalRect().Size(); }
    // The rectangle in canvas units (origin at the canvas's lower-left corner) and in screen pixels
    // (origin bottom-left), through the parent chain up to the root canvas; scaled by the local scales.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The root canvas this element is drawn on, or null when it is under none.
    Canvas* RootCanvas() const;
};

// Where an element sits: its own rectangle relative to its pivot and the mapping of its own units to
// canvas units. Computed from the parent chain on every call; the drawing walk passes it down instead.
struct UiPlacement {
    Canvas* canvas = nullptr;    // root canvas; null when the object is under none
    Rect local;                  // own units, relative to the pivot
    glm::vec2 origin{0.0f};      // canvas position of the pivot
    glm::vec2 scale{1.0f};       // canvas units per own unit (product of the local scales)
    float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit (the canvas scale factor)
    glm::vec2 pixelOrigin{0.0f}; // screen pixels of the canvas's lower-left corner

    Rect CanvasRect() const;
    Rect ScreenRect() const;
};

UiPlacement ComputePlacement(const GameObject& object);
// The placement of a child, given its parent's placement.
UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child);

} // namespace dk
