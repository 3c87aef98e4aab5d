/*
 * Writes the number once, so later changes of Number() do not appear, then switches only the
 * label's opacity by the picture's path.
 */
#include "play/ScoreboardNumber.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>
#include <string>

void ScoreboardNumber::FirstFrame() {
    m_label = gameObject().GetComponent<dk::Text>();
    m_picture = gameObject().GetComponentInParent<dk::Image>();
    if (m_label)
        m_label->text = std::to_string(Number());
}

void ScoreboardNumber::EveryFrame() {
    dk::Text* text = m_label;
    const dk::Image* picture = m_picture;
    if (!text || !picture)
        return;
    // The path is compared in place: this runs every frame and must not allocate.
    if (picture->sprite && picture->sprite->path == OwnPicture()) {
        // Both branches write only on a change: at alpha 1 this test fails, at 0 the one against
        // kShownAlpha does.
        if (text->color.a < 1.0f)
            text->color = glm::vec4(1.0f);
    } else if (text->color.a >= kShownAlpha) {
        text->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    }
}
