#pragma once

// Layout helpers of the main menu's builders (design canvas 720 x 1280, origin at the parent's centre).

#include "menu/StageSelectManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/UiLayout.h"

#include <glm/glm.hpp>
#include <string>

namespace scenes::menu_layout {

using ui_layout::kWhite;
inline constexpr glm::vec4 kGold = dk::Color32(255, 197, 49);

using ui_layout::At;
using ui_layout::Stretched;

// An empty full-size container (no graphic: clicks pass through it).
inline dk::GameObject* Layer(dk::GameObject* parent, const std::string& name) {
    return &dk::CreateRect(parent, name, Stretched())->gameObject();
}

inline dk::Text* Label(dk::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       const dk::UiRectLayout& layout, const glm::vec4& colour = kWhite) {
    dk::Text* label = ui_layout::Label(parent, name, text, fontSize, layout, colour);
    label->fontStyle = dk::Text::FontStyle::Bold;
    return label;
}

// A button at the picture's own size that calls a controller operation.
inline dk::Button* MenuButton(dk::GameObject* parent, const std::string& name, const std::string& picture,
                              const glm::vec2& position, StageSelectManager* menu,
                              const std::string& operation, const std::string& arg = "") {
    dk::Button* button = dk::CreateButton(parent, name, picture, At(position, {100.0f, 100.0f}));
    if (auto* image = button->gameObject().GetComponent<dk::Image>())
        image->SetNativeSize();
    if (menu && !operation.empty())
        button->AddOperation(menu, operation, arg);
    return button;
}

// A popup: a full-screen dimmed layer that swallows clicks on what lies below, hidden, with a card.
struct Popup {
    dk::GameObject* panel;
    dk::GameObject* card;
};
inline Popup MakePopup(dk::GameObject* parent, const std::string& name, const std::string& cardPicture,
                       const glm::vec2& cardPosition = {0.0f, 0.0f}) {
    dk::GameObject* panel = &dk::CreateImage(parent, name, "UI/etc/dim", Stretched())->gameObject();
    dk::GameObject* card =
        &dk::CreateImage(panel, name + "Card", cardPicture, At(cardPosition, {100.0f, 100.0f}), true)
             ->gameObject();
    panel->SetActive(false);
    return {panel, card};
}

} // namespace scenes::menu_layout
