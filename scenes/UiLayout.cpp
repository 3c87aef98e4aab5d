#include "scenes/UiLayout.h"

namespace scenes::ui_layout {

dk::UiRectSpec At(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor) {
    dk::UiRectSpec spec;
    spec.anchoredPosition = position;
    spec.size = size;
    spec.anchorMin = spec.anchorMax = anchor;
    return spec;
}

dk::UiRectSpec Stretched() {
    dk::UiRectSpec spec;
    spec.anchorMin = {0.0f, 0.0f};
    spec.anchorMax = {1.0f, 1.0f};
    spec.size = {0.0f, 0.0f};
    return spec;
}

dk::Text* Label(dk::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                const dk::UiRectSpec& spec, const glm::vec4& colour) {
    dk::Text* label = dk::CreateText(parent, name, text, fontSize, spec);
    label->alignment = dk::TextAnchor::MiddleCenter;
    label->color = colour;
    return label;
}

dk::Image* Picture(dk::GameObject* parent, const std::string& name, const std::string& path,
                   const dk::UiRectSpec& spec) {
    dk::Image* image = dk::CreateImage(parent, name, path, spec);
    image->raycastTarget = false;
    return image;
}

dk::Button* Bound(dk::GameObject* parent, const std::string& name, const std::string& picture,
                  const dk::UiRectSpec& spec, dk::Behaviour* target, const std::string& operation,
                  const std::string& arg) {
    dk::Button* button = dk::CreateButton(parent, name, picture, spec);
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
