#pragma once

// Layout helpers shared by the scene builders (design canvas 720 x 1280; a position is measured from
// the anchor, which is the parent's centre unless named).

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <glm/glm.hpp>
#include <string>

namespace scenes::ui_layout {

inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};

inline constexpr glm::vec4 kWhite{1.0f};
// The gold of the numbers of the in-game scenes.
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};

// A rectangle of `size` at `position` from a point anchor.
dk::UiRectLayout At(const glm::vec2& position, const glm::vec2& size, const glm::vec2& anchor = kCentre);

// A rectangle that fills its parent.
dk::UiRectLayout Stretched();

// A centred text.
dk::Text* Label(dk::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                const dk::UiRectLayout& layout, const glm::vec4& colour = kWhite);

// A picture that lets clicks through to what lies below it.
dk::Image* Picture(dk::GameObject* parent, const std::string& name, const std::string& path,
                   const dk::UiRectLayout& layout);

// A button whose click runs `operation` with `arg` on target's object.
dk::Button* Bound(dk::GameObject* parent, const std::string& name, const std::string& picture,
                  const dk::UiRectLayout& layout, dk::Behaviour* target, const std::string& operation,
                  const std::string& arg = "");

// A full-screen black layer of opacity `dim` that catches every touch on what lies below it.
dk::Image* DimLayer(dk::GameObject* parent, const std::string& name, float dim);

// Re-anchors an element placed from its parent's centre to the parent's nearer top or bottom edge at
// the same distance in the design, so that on a canvas taller than the design it keeps to that edge
// instead of leaving an empty band beside it. The design's own layout is unchanged.
void PinToNearerEdge(dk::GameObject* object, float designHeight = 1280.0f);

// Deactivates `object` and hands it back, for wiring a field to a part that starts hidden.
dk::GameObject* Hidden(dk::GameObject* object);

} // namespace scenes::ui_layout
