/*
 * Fits the canvas to the shape of the screen's frame. EveryFrame watches the frame size; on a
 * change it clears the stored resolution and calls ApplyToCanvas, which has it computed again and
 * writes it into the canvas scaler. The results live in one UISafeareaShared kept by the engine,
 * where (0, 0) or (-1, -1) marks a value still to be computed. The margin is computed once, so a
 * different screen scale has to be set before the first use of shiftValue.
 */
#include "services/UISafearea.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

namespace {

// Has to equal the initial _shiftValue in UISafeareaShared. Zero could not serve as the mark,
// because it is the real margin at scale 1.
const glm::vec2 kNotComputed{-1.0f, -1.0f};

// "(720.0, 1560.0)"
std::string VectorText(const glm::vec2& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

// The whole part must be a number: "0.9" gives 0.9, while "0.9x", an empty part and "0" give 1.
float ParsePart(const std::string& part) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    const bool whole = ec == std::errc() && end == part.data() + part.size();
    return whole && value != 0.0f ? value : 1.0f;
}

// Compares the squared length, so a vector shorter than 0.00001 counts as zero.
bool NearlyZero(const glm::vec2& v) {
    return glm::dot(v, v) < 1e-10f;
}

// The size of the screen's frame in pixels: the whole screen, or the portrait frame of a wide one.
glm::vec2 FrameSize(dk::Engine& engine) {
    const dk::PixelRect frame = engine.screen().Frame();
    return {frame.width, frame.height};
}

} // namespace

UISafeareaShared& UISafearea::Shared() {
    dk::Engine& engine = *dk::Engine::Current();
    if (UISafeareaShared* shared = engine.Service<UISafeareaShared>())
        return *shared;
    auto shared = std::make_shared<UISafeareaShared>();
    engine.SetService<UISafeareaShared>(shared);
    return *shared;
}

glm::vec2 UISafearea::defaultReferenceResolution() {
    return Shared()._defaultResolution;
}

glm::vec2 UISafearea::scaledResolution() {
    dk::Engine& engine = *dk::Engine::Current();
    UISafeareaShared& shared = Shared();
    const dk::CanvasScaler* scaler = engine.FindObjectOfType<dk::CanvasScaler>();
    // A stored result is returned at once. Without a scaler the stored value is returned too,
    // which is (0, 0) when nothing has been computed yet.
    if (!scaler || shared._scaledResolution != glm::vec2(0.0f, 0.0f))
        return shared._scaledResolution;
    const glm::vec2 scale = screenScale();
    // Kept from the first scaler before ApplyToCanvas overwrites referenceResolution. Later
    // computations must start from the design size, not from an already adapted one.
    if (shared._defaultResolution == glm::vec2(0.0f, 0.0f))
        shared._defaultResolution = scaler->referenceResolution;
    const float rx = shared._defaultResolution.x, ry = shared._defaultResolution.y;
    const glm::vec2 frame = FrameSize(engine);
    const float width = frame.x, height = frame.y;
    // The stored value stays (0, 0) here, so the next call tries again.
    if (rx <= 0.0f || ry <= 0.0f || width <= 0.0f || height <= 0.0f)
        return shared._scaledResolution; // a minimised window or an empty design: nothing to adapt yet
    shared._scaledResolution = {rx, ry};
    const float designAspect = ry / rx; // height over width
    const float screenAspect = height / width;
    // The larger inverse of the two scale parts, 1 at scale 1; it enlarges only the axis that is
    // stretched below.
    const float s = std::max(1.0f / scale.x, 1.0f / scale.y);
    // With a design of 720 x 1280 at scale 1, a frame of 1080 x 2340 has aspect 2.167 against
    // 1.778 and gives 720 x 1560. A frame of 1080 x 1440 has aspect 1.333 and gives 960 x 1280.
    // Equal aspects take the second branch with a factor of 1.
    if (designAspect < screenAspect) // the screen is relatively taller than the design
        shared._scaledResolution.y = s * (ry * (screenAspect / designAspect));
    else
        shared._scaledResolution.x = s * (rx * (designAspect / screenAspect));
    return shared._scaledResolution;
}

glm::vec2 UISafearea::shiftValue() {
    UISafeareaShared& shared = Shared();
    if (shared._shiftValue == kNotComputed) {
        const glm::vec2 scale = screenScale();
        const glm::vec2 resolution = scaledResolution();
        // Half of what the scale leaves free goes to each side: a horizontal scale of 0.9 on a
        // width of 720 gives 0.1 * 360 = 36 units.
        shared._shiftValue = {(1.0f - scale.x) * (resolution.x * 0.5f),
                              (1.0f - scale.y) * (resolution.y * 0.5f)};
    }
    return shared._shiftValue;
}

glm::vec2 UISafearea::screenScale() {
    UISafeareaShared& shared = Shared();
    if (NearlyZero(shared._screenScale))
        shared._screenScale = getScreenScaleVector();
    // A scale still near zero after reading counts as 1 x 1, because scaledResolution divides by
    // both parts.
    return NearlyZero(shared._screenScale) ? glm::vec2(1.0f, 1.0f) : shared._screenScale;
}

void UISafearea::setScreenScale(const glm::vec2& scale) {
    Shared()._screenScale = scale;
}

std::string UISafearea::getScreenScale() {
    return kScreenScaleText;
}

glm::vec2 UISafearea::getScreenScaleVector() {
    return ParseScreenScale(getScreenScale());
}

glm::vec2 UISafearea::ParseScreenScale(const std::string& text) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos)
        return {1.0f, 1.0f};
    const size_t end = text.find('|', bar + 1);
    // With only two parts, end is npos and the count becomes huge; substr cuts it off at the end
    // of the text. Anything after a second bar is ignored.
    return {ParsePart(text.substr(0, bar)), ParsePart(text.substr(bar + 1, end - bar - 1))};
}

void UISafearea::Created() {
    ApplyToCanvas();
}

void UISafearea::EveryFrame() {
    UISafeareaShared& shared = Shared();
    const glm::vec2 screen = FrameSize(engine());
    if (screen == shared._lastResolution)
        return;
    // Without this reset scaledResolution would return the value for the former frame size.
    shared._scaledResolution = {0.0f, 0.0f};
    shared._lastResolution = screen;
    ApplyToCanvas();
}

void UISafearea::ApplyToCanvas() {
    if (!_canvasScaler)
        _canvasScaler = OwnCanvasScaler();
    if (!_canvasScaler)
        _canvasScaler = engine().FindObjectOfType<dk::CanvasScaler>();
    if (!_canvasScaler)
        return;
    const glm::vec2 resolution = scaledResolution();
    if (resolution != _canvasScaler->referenceResolution) {
        engine().log().Write("scaled resolution : " + VectorText(resolution));
        // (0, 0) means that nothing could be computed, so the scaler keeps its own resolution.
        if (resolution != glm::vec2(0.0f, 0.0f))
            _canvasScaler->referenceResolution = resolution;
    }
    const glm::vec2 shift = shiftValue();
    if (shift == kNotComputed)
        return;
    if (_panel) {
        _panel->SetOffsetMin(_panel->OffsetMin() + shift);
        _panel->SetOffsetMax(_panel->OffsetMax() - shift);
    }
    for (dk::RectTransform* bg : _bg)
        if (bg) {
            bg->SetOffsetMin(bg->OffsetMin() - shift);
            bg->SetOffsetMax(bg->OffsetMax() + shift);
        }
}

dk::CanvasScaler* UISafearea::OwnCanvasScaler() const {
    // The scaler of this canvas, not the first one of the scene: canvases that survive scene loads
    // (the ads') come before the scene's own.
    for (const dk::GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* scaler = o->GetComponent<dk::CanvasScaler>())
            return scaler;
    return nullptr;
}
