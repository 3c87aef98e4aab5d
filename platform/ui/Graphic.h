#pragma once

#include "platform/engine/Behaviour.h"

#include <glm/glm.hpp>

namespace dk {

class RectTransform;

// Colour from 0..255 channels, as pictures and designers give them.
constexpr glm::vec4 Color32(int r, int g, int b, int a = 255) {
    return glm::vec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                     static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

// Something drawn on a canvas (an Image or a Text) in its object's rectangle.
class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f}; // RGBA 0..1; alpha is the opacity
    // Takes part in hit testing: a raycast target on top of a button stops clicks reaching the button
    // (even when fully transparent), unless it is the button's own graphic or one of its children.
    bool raycastTarget = true;

    // A state tint multiplied into the colour when drawn; set by a Button on its target graphic so that
    // the game's own colour stays as the game set it.
    const glm::vec4& Tint() const { return m_tint; }
    void SetTint(const glm::vec4& tint) { m_tint = tint; }
    // color * tint, without the alpha of canvas groups.
    glm::vec4 TintedColor() const { return color * m_tint; }

    RectTransform* rectTransform() const;

private:
    glm::vec4 m_tint{1.0f};
};

} // namespace dk
