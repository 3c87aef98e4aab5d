/*
 * Computes which rectangle and which part of the picture an image shows. FittedRect shapes a
 * rectangle to the picture and FilledQuad cuts one by the fill amount; neither changes the image
 * or calls the other. SetNativeSize instead writes to the object's RectTransform.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace dk {

void Image::SetSprite(const std::string& path) {
    sprite = path.empty() ? nullptr : engine().resources().LoadSprite(path);
}

std::string Image::SpritePath() const {
    return sprite ? sprite->path : std::string();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || sprite->Empty() || !rt)
        return;
    // The size delta is the size beyond the anchors' span, so stretched anchors are first pinned.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
}

float Image::ClampedFill() const {
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

Image::Quad Image::FilledQuad(const Rect& rect) const {
    Quad quad;
    quad.rect = rect;
    if (type != Type::Filled || fillMethod == FillMethod::Radial360)
        return quad;
    const float fill = ClampedFill();
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const float extent = rect.max[axis] - rect.min[axis];
    if (fillOrigin == 0) { // left or bottom: the shown part grows from min
        quad.rect.max[axis] = rect.min[axis] + extent * fill;
        quad.uv.max[axis] = fill;
    } else { // right or top: grows from max
        // For x from 0 to 200 and fill 0.25, min moves to 150 and uv.min to 0.75, so the picture
        // is cropped, not squeezed.
        quad.rect.min[axis] = rect.max[axis] - extent * fill;
        quad.uv.min[axis] = 1.0f - fill;
    }
    return quad;
}

Rect Image::FittedRect(const Rect& rect) const {
    // Zero sizes leave here, before they could become divisors.
    if (!preserveAspect || !sprite || sprite->Empty() || rect.Width() <= 0.0f || rect.Height() <= 0.0f)
        return rect;
    // A 200 x 100 picture in a 100 x 100 rect has aspect 2 against 1: the width stays 100 and the
    // height becomes 50.
    const float pictureAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const float rectAspect = rect.Width() / rect.Height();
    glm::vec2 size = rect.Size();
    if (pictureAspect > rectAspect)
        size.y = size.x / pictureAspect;
    else
        size.x = size.y * pictureAspect;
    const glm::vec2 center = rect.Center();
    return Rect{center - size * 0.5f, center + size * 0.5f};
}

} // namespace dk
