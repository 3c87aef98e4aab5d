#include "scenes/UiLayout.h"

namespace scenes::ui_layout {

dk::UiRectLayout At(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor) {
    dk::UiRectLayout layout;
    layout.anchoredPosition = position;
    layout.size = size;
    layout.anchorMin = layout.anchorMax = anchor;
    return layout;
}

dk::UiRectLayout Stretched() {
    dk::UiRectLayout layout;
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 1.0f};
    layout.size = {0.0f, 0.0f};
    return layout;
}

dk::Text* Label(dk::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                const dk::UiRectLayout& layout, const glm::vec4& colour) {
    dk::Text* label = dk::CreateText(parent, name, text, fontSize, layout);
    label->alignment = dk::TextAnchor::MiddleCenter;
    label->color = colour;
    return label;
}

dk::Image* Picture(dk::GameObject* parent, const std::string& name, const std::string& path,
                   const dk::UiRectLayout& layout) {
    dk::Image* image = dk::CreateImage(parent, name, path, layout);
    image->raycastTarget = false;
    return image;
}

dk::Button* Bound(dk::GameObject* parent, const std::string& name, const std::string& picture,
                  const dk::UiRectLayout& layout, dk::Behaviour* target, const std::string& operation,
                  const std::string& arg) {
    dk::Button* button = dk::CreateButton(parent, name, picture, layout);
    button->AddOperation(target, operation, arg);
    return button;
}

dk::Image* DimLayer(dk::GameObject* parent, const std::string& name, float dim) {
    dk::Image* layer = dk::CreateImage(parent, name, "UI/etc/white", Stretched());
    layer->color = glm::vec4(0.0f, 0.0f, 0.0f, dim);
    return layer;
}

dk::GameObject* Hidden(dk::GameObject* object) {
    object->SetActive(false);
    return object;
}

} // namespace scenes::ui_layout
