#pragma once

#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <glm/glm.hpp>

namespace dk {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class Image;
class Text;

// One element of the UI as the renderer draws it.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    const Image* image = nullptr; // set when kind is Image
    const Text* text = nullptr;   // set when kind is Text
    const Canvas* canvas = nullptr;
    Rect screenRect;            // pixels, origin bottom-left
    Rect canvasRect;            // canvas units
    glm::vec4 color{1.0f};      // colour * button tint, alpha multiplied by the enclosing canvas groups
    float pixelsPerUnit = 1.0f; // screen pixels per own unit (canvas scale factor * local scales, y)
};

// Visits every active graphic of every active root canvas in drawing order: canvases by sort order,
// then hierarchy order (parent first, children in sibling order, later siblings on top). Inactive
// objects hide their subtree; a disabled graphic is skipped but its children are drawn.
void VisitUi(Engine& engine, const std::function<void(const UiDrawItem&)>& visit);

// One element of the UI tree during a walk, with what its ancestors impose on it.
struct UiNode {
    GameObject* object = nullptr;
    UiPlacement placement;
    float groupAlpha = 1.0f; // product of the canvas groups' alpha
    bool groupInteractable = true;
    bool groupBlocksRaycasts = true;
};

// Visits every active object of every active root canvas (the canvas objects included) in drawing
// order. The drawing walk and hit testing are both built on it.
void WalkUi(Engine& engine, const std::function<void(const UiNode&)>& visit);

} // namespace dk
