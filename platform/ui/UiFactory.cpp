/*
 * Builds UI objects in layers: images and texts start from a plain rectangle, a button from an
 * image, a centred text from a plain text. The canvas is the one object made without a parent; the
 * other builders reach the engine through the parent, which therefore must not be null.
 */
#include "platform/ui/UiFactory.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dk {

Canvas* CreateCanvas(Engine& engine, const std::string& name, int sortOrder,
                     const glm::vec2& referenceResolution) {
    GameObject* object = engine.CreateObject(name);
    object->AddComponent<RectTransform>()->StretchToParent();
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->referenceResolution = referenceResolution;
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
}

RectTransform* CreateRect(GameObject* parent, const std::string& name, const UiRectLayout& layout) {
    GameObject* object = parent->engine().CreateObject(name, parent);
    auto* rt = object->AddComponent<RectTransform>();
    rt->SetAnchors(layout.anchorMin, layout.anchorMax);
    rt->pivot = layout.pivot;
    // This is a size delta, so with anchors 0..1 a size of -20 makes the rectangle 20 units
    // smaller than its parent.
    rt->sizeDelta = layout.size;
    rt->SetAnchoredPosition(layout.anchoredPosition);
    return rt;
}

Image* CreateImage(GameObject* parent, const std::string& name, const std::string& spritePath,
                   const UiRectLayout& layout, bool nativeSize) {
    RectTransform* rt = CreateRect(parent, name, layout);
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetSprite(spritePath);
    // The sprite has to be set by now, because the native size comes from the picture.
    if (nativeSize)
        image->SetNativeSize();
    return image;
}

UiRectLayout RectAt(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor) {
    UiRectLayout layout;
    layout.anchoredPosition = position;
    layout.size = size;
    // Equal anchors span nothing, so the size is the real size. With anchor 1, position -60, size
    // 100 and the centre pivot, the right edge ends at -60 + 50 = -10, ten units inside the
    // parent's edge.
    layout.anchorMin = layout.anchorMax = anchor;
    return layout;
}

UiRectLayout RectFillingParent() {
    UiRectLayout layout;
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 1.0f};
    layout.size = {0.0f, 0.0f};
    return layout;
}

Text* CreateCentredText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                        const UiRectLayout& layout, const glm::vec4& colour) {
    Text* label = CreateText(parent, name, text, fontSize, layout);
    label->alignment = TextAnchor::MiddleCenter;
    label->color = colour;
    return label;
}

Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                 const UiRectLayout& layout) {
    RectTransform* rt = CreateRect(parent, name, layout);
    auto* label = rt->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

Button* CreateButton(GameObject* parent, const std::string& name, const std::string& spritePath,
                     const UiRectLayout& layout) {
    Image* image = CreateImage(parent, name, spritePath, layout);
    // Image and button share one object, so a raycast that hits the image finds the button without
    // climbing to a parent.
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

} // namespace dk
