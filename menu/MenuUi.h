#pragma once

// Small helpers of the menu's behaviours for the scene objects they are handed.

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace menu_ui {

inline void SetShown(dk::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Shown means set active, whatever its parents are.
inline bool IsShown(const dk::GameObject* object) {
    return object && object->ActiveSelf();
}

// The text of a text object; does nothing without one.
inline void SetText(dk::GameObject* object, const std::string& text) {
    if (object)
        if (auto* label = object->GetComponent<dk::Text>())
            label->text = text;
}

inline void SetPicture(dk::GameObject* object, const std::string& path) {
    if (object)
        if (auto* image = object->GetComponent<dk::Image>())
            image->SetSprite(path);
}

} // namespace menu_ui
