/*
 * Turns anchors, pivots, size deltas and transforms into rectangles. A placement starts at the
 * root canvas and is carried down one parent at a time, where a step needs just the parent's
 * placement and the child object. The rectangle getters repeat that descent from scratch on each
 * call, so a change to a parent shows in the next query. The offsets are plain arithmetic on the
 * element's own size delta, pivot and anchored position and need neither parent nor canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace dk {

namespace {

// Layout values of an object: its RectTransform, or a stretch over the parent when it has none.
struct RectSpec {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{0.0f};
};

RectSpec SpecOf(const GameObject& object) {
    RectSpec layout;
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        layout.anchorMin = rt->anchorMin;
        layout.anchorMax = rt->anchorMax;
        layout.pivot = rt->pivot;
        layout.sizeDelta = rt->sizeDelta;
    }
    return layout;
}

Rect MapRect(const Rect& local, const glm::vec2& origin, const glm::vec2& scale) {
    const glm::vec2 a = origin + scale * local.min;
    const glm::vec2 b = origin + scale * local.max;
    return Rect{glm::min(a, b), glm::max(a, b)}; // a negative scale mirrors the rectangle
}

// Origin and scale keep their defaults of 0 and 1, so for the root its own units are canvas units.
UiPlacement RootPlacement(Canvas* canvas) {
    UiPlacement root;
    root.canvas = canvas;
    root.local = Rect{glm::vec2(0.0f), canvas->Size()};
    root.pixelsPerUnit = canvas->ScaleFactor();
    root.pixelOrigin = canvas->PixelOrigin();
    return root;
}

// The climb goes on past the first canvas it meets, so the outermost one wins and a nested canvas
// is placed like any other child.
Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>())
            root = canvas;
    return root;
}

} // namespace

Rect UiPlacement::CanvasRect() const {
    return MapRect(local, origin, scale);
}

Rect UiPlacement::ScreenRect() const {
    const Rect r = CanvasRect();
    return Rect{pixelOrigin + r.min * pixelsPerUnit, pixelOrigin + r.max * pixelsPerUnit};
}

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child) {
    const RectSpec layout = SpecOf(child);
    const glm::vec2 parentSize = parent.local.Size();
    const glm::vec2 anchorLo = parent.local.min + layout.anchorMin * parentSize;
    const glm::vec2 anchorHi = parent.local.min + layout.anchorMax * parentSize;
    // With a parent spanning -100..100, anchors 0.25..0.75 land at -50 and 50; a size delta of 20
    // makes the size 120. A centre pivot and a local x of 10 put the pivot at -50 + 50 + 10 = 10.
    const glm::vec2 size = (anchorHi - anchorLo) + layout.sizeDelta;
    const glm::vec3& local = child.transform().localPosition;
    const glm::vec2 pivotInParent =
        anchorLo + (anchorHi - anchorLo) * layout.pivot + glm::vec2(local.x, local.y);

    UiPlacement placement;
    placement.canvas = parent.canvas;
    placement.pixelsPerUnit = parent.pixelsPerUnit;
    placement.pixelOrigin = parent.pixelOrigin;
    placement.local = Rect{-layout.pivot * size, (glm::vec2(1.0f) - layout.pivot) * size};
    // The child's own scale is left out here, so scaling an element never moves its pivot.
    placement.origin = parent.origin + parent.scale * pivotInParent;
    const glm::vec3& scale = child.transform().localScale;
    placement.scale = parent.scale * glm::vec2(scale.x, scale.y);
    return placement;
}

UiPlacement ComputePlacement(const GameObject& object) {
    Canvas* root = RootCanvasOf(object);
    if (!root) {
        // Not on a canvas: laid out against an empty parent at the origin, so sizes still read right.
        return PlaceChild(UiPlacement{}, object);
    }
    // The canvas object takes its rectangle from the canvas alone; its own anchors and local scale
    // play no part.
    if (&root->gameObject() == &object)
        return RootPlacement(root);
    std::vector<const GameObject*> chain; // from the object up to, not including, the canvas object
    for (const GameObject* o = &object; o != &root->gameObject(); o = o->Parent())
        chain.push_back(o);
    UiPlacement placement = RootPlacement(root);
    // Runs from the child of the canvas down to the object, since a placement can be computed only
    // from its parent's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        placement = PlaceChild(placement, **it);
    return placement;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    const glm::vec3& p = transform().localPosition;
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    glm::vec3& p = transform().localPosition;
    p.x = position.x;
    p.y = position.y;
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    // Must be read before the size delta changes, as OffsetMin depends on it. Example: position 0,
    // size 100, pivot 0.5 has corners -50 and 50; setting the lower one to -30 gives change 20,
    // size 80 and position 10, so the corners are -30 and 50.
    const glm::vec2 change = offset - OffsetMin();
    sizeDelta -= change;
    SetAnchoredPosition(AnchoredPosition() + change * (glm::vec2(1.0f) - pivot));
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    const glm::vec2 change = offset - OffsetMax();
    sizeDelta += change;
    // The growth lies on both sides of the pivot, so the pivot moves by its share of the change to
    // hold the lower-left corner still.
    SetAnchoredPosition(AnchoredPosition() + change * pivot);
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::StretchToParent() {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

Rect RectTransform::LocalRect() const {
    return ComputePlacement(gameObject()).local;
}

Rect RectTransform::CanvasRect() const {
    return ComputePlacement(gameObject()).CanvasRect();
}

Rect RectTransform::ScreenRect() const {
    return ComputePlacement(gameObject()).ScreenRect();
}

Canvas* RectTransform::RootCanvas() const {
    return RootCanvasOf(gameObject());
}

} // namespace dk
