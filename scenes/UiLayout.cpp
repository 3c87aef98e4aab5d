/*
 * Gives the scene builders one-call versions of the platform's UI factory: At and Stretched make
 * rectangles, and the widget helpers take them and return what they create. Callers can then add
 * components to the result or store it in a field. PinToNearerEdge instead changes an element that
 * already exists.
 */
#include "scenes/UiLayout.h"

#include "platform/ui/RectTransform.h"

namespace scenes::ui_layout {

dk::UiRectLayout At(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor) {
    return dk::RectAt(position, size, anchor);
}

dk::UiRectLayout Stretched() {
    return dk::RectFillingParent();
}

dk::Text* Label(dk::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                const dk::UiRectLayout& layout, const glm::vec4& colour) {
    return dk::CreateCentredText(parent, name, text, fontSize, layout, colour);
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

void PinToNearerEdge(dk::GameObject* object, float designHeight) {
    auto* rt = object ? object->GetComponent<dk::RectTransform>() : nullptr;
    // Leaves alone null and whatever is not anchored to the parent's exact centre, so a second
    // call on the same element does nothing.
    if (!rt || rt->anchorMin != kCentre || rt->anchorMax != kCentre)
        return;
    glm::vec2 position = rt->AnchoredPosition();
    const bool top = position.y > 0.0f;
    const float edge = top ? 1.0f : 0.0f;
    rt->SetAnchors({0.5f, edge}, {0.5f, edge});
    // With a design height of 1280, y = 500 becomes -140 from the top edge and y = -500 becomes
    // 140 from the bottom; y = 0 counts as bottom and becomes 640.
    position.y += (top ? -0.5f : 0.5f) * designHeight;
    rt->SetAnchoredPosition(position);
}

} // namespace scenes::ui_layout
