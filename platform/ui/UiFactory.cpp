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

RectTransform* CreateRect(GameObject* parent, const std::string& name, const UiRectSpec& spec) {
    GameObject* object = parent->engine().CreateObject(name, parent);
    auto* rt = object->AddComponent<RectTransform>();
    rt->SetAnchors(spec.anchorMin, spec.anchorMax);
    rt->pivot = spec.pivot;
    rt->sizeDelta = spec.size;
    rt->SetAnchoredPosition(spec.anchoredPosition);
    return rt;
}

Image* CreateImage(GameObject* parent, const std::string& name, const std::string& spritePath,
                   const UiRectSpec& spec, bool nativeSize) {
    RectTransform* rt = CreateRect(parent, name, spec);
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetSprite(spritePath);
    if (nativeSize)
        image->SetNativeSize();
    return image;
}

Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                 const UiRectSpec& spec) {
    RectTransform* rt = CreateRect(parent, name, spec);
    auto* label = rt->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

Button* CreateButton(GameObject* parent, const std::string& name, const std::string& spritePath,
                     const UiRectSpec& spec) {
    Image* image = CreateImage(parent, name, spritePath, spec);
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

} // namespace dk
