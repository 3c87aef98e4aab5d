#pragma once

#include <glm/glm.hpp>
#include <string>

namespace dk {

class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;

// Builders for scene data: each makes a named object under parent with a RectTransform (anchored at
// the parent's centre unless changed) and the component, and returns the component.
struct UiRectLayout {
    glm::vec2 anchoredPosition{0.0f}; // canvas units
    glm::vec2 size{100.0f, 100.0f};   // canvas units (the size delta, with point anchors)
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
};

// A rectangle of `size` at `position` from a point anchor of the parent (its centre unless named).
UiRectLayout RectAt(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor = {0.5f, 0.5f});
// A rectangle that fills its parent.
UiRectLayout RectFillingParent();

// A root canvas with a canvas scaler at the given reference resolution.
Canvas* CreateCanvas(Engine& engine, const std::string& name, int sortOrder = 0,
                     const glm::vec2& referenceResolution = {720.0f, 1280.0f});
RectTransform* CreateRect(GameObject* parent, const std::string& name, const UiRectLayout& layout = {});
// spritePath "" makes a plain coloured rectangle; nativeSize sizes it to the picture.
Image* CreateImage(GameObject* parent, const std::string& name, const std::string& spritePath,
                   const UiRectLayout& layout = {}, bool nativeSize = false);
Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                 const UiRectLayout& layout = {});
// A text centred in its rectangle, in the given colour.
Text* CreateCentredText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                        const UiRectLayout& layout, const glm::vec4& colour);
// An image with a button targeting it.
Button* CreateButton(GameObject* parent, const std::string& name, const std::string& spritePath,
                     const UiRectLayout& layout = {});

} // namespace dk
