#pragma once

#include "platform/engine/Behaviour.h"

#include <cstdint>

namespace dk {
class Image;
class Text;
} // namespace dk

// A number on the scoreboard's centre picture, visible only while that picture is its own: the text is
// written on the first frame, and every frame it turns opaque when the nearest image on its object or
// its parents shows its picture and transparent when it shows another one. The switch is instant, so
// the number appears or vanishes when the picture is swapped at the end of a fade.
class ScoreboardNumber : public dk::Behaviour {
public:
    static constexpr float kShownAlpha = 0.9f; // at or above this the text counts as shown

    void FirstFrame() override;
    void EveryFrame() override;

protected:
    // Resource path of the picture the number belongs to.
    virtual const char* OwnPicture() const = 0;
    virtual int32_t Number() const = 0;

private:
    // Found on the first frame and kept: components live as long as their object, and the number's
    // object stays where it was built.
    dk::Text* m_label = nullptr;
    const dk::Image* m_picture = nullptr;
};
