#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/ui/Rect.h"

#include <glm/glm.hpp>
#include <vector>

// Keeps a popup clear of the banners that are up: while a banner of the advertising manager is shown
// over the popup's rectangle, the popup moves into the free band of the screen's frame beside it
// and, where that band is shorter than the popup, shrinks to fit. It goes back to its own place and
// size when the ads go. Placed on the popup (an object with a RectTransform) by the scene.
class AdClearance : public dk::Behaviour {
public:
    float margin = 12.0f; // canvas units kept free between an ad, the popup and the frame's edges

    void Enabled() override;
    void FirstFrame() override;
    void EveryFrame() override;

    // The screen rectangles of the manager's banners that are shown (asked to show) now.
    static std::vector<dk::Rect> ShownAdRects(dk::Engine& engine);

private:
    void Apply();

    glm::vec2 m_offset{0.0f}; // added to the anchored position, own canvas units
    float m_scale = 1.0f;     // multiplied into the local scale
};
