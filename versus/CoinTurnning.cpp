/*
 * Flies a coin picture to its target while it spins and fades. setInit loads the frames and fixes
 * the flight from the positions at that moment, so purposeImg must be set before it. Enabled
 * resets the fade and starts the spin, and EveryFrame then moves the coin until Arrived ends the
 * flight.
 */
#include "versus/CoinTurnning.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace {
constexpr const char* kFramePath = "UI/6_multiWaiting/Animation/gold-ani_";
constexpr float kAcrossSpeed = -3.5f; // per second, times the distance left across
constexpr float kDownSpeed = 5.5f;    // per second, times the distance down to the target
constexpr float kFadePerSecond = 2.0f;
constexpr float kArrivalMargin = 10.0f; // canvas units

// A missing object or rect counts as position (0, 0).
glm::vec2 AnchoredOf(const dk::GameObject* object) {
    const auto* rect = object ? object->GetComponent<dk::RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}
} // namespace

std::array<CoinTurnning::Sprite*, CoinTurnning::kFrames> CoinTurnning::Frames() {
    return {&_img1, &_img2, &_img3, &_img4, &_img5, &_img6, &_img7};
}

void CoinTurnning::setInit() {
    dk::Resources& resources = engine().resources();
    const auto frames = Frames();
    for (int k = 0; k < kFrames; ++k)
        *frames[static_cast<size_t>(k)] = resources.LoadSprite(kFramePath + std::to_string(k));
    myImage = gameObject().GetComponent<dk::Image>();
    _transform = &transform();
    // The upper bound is exclusive, so the draw is 1 to 7 and the frame index 0 to 6.
    ShowFrame(engine().random().Range(1, kFrames + 1) - 1);
    const glm::vec2 target = AnchoredOf(purposeImg);
    const glm::vec2 own = AnchoredOf(&gameObject());
    purposePosition = glm::vec3(target, 0.0f);
    myPosition = glm::vec3(own, 0.0f);
    randPos = static_cast<float>(engine().random().Range(-100, 100));
    // Across holds the start position, from which EveryFrame works randPos in; down holds the
    // whole distance, negative for a target below.
    moveVec = {myPosition.x, purposePosition.y - myPosition.y};
    bIsMove = true;
}

void CoinTurnning::Enabled() {
    imageAlpha = 1.0f;
    StartSequence("ImageChange", ImageChange());
}

dk::Sequence CoinTurnning::ImageChange() {
    for (;;) {
        co_await dk::WaitSeconds{kFrameSeconds};
        ShowFrame((m_frame + 1) % kFrames);
    }
}

void CoinTurnning::ShowFrame(int index) {
    m_frame = index;
    if (myImage)
        myImage->sprite = *Frames()[static_cast<size_t>(index)];
}

void CoinTurnning::EveryFrame() {
    if (!bIsMove)
        return;
    const float dt = engine().time().deltaTime;
    const float across = IsMyCoin ? moveVec.x - randPos : moveVec.x + randPos;
    // moveVec stays as it was at launch, so the speed is constant. A drop of 400 units runs at
    // 2200 per second and takes about 0.18 seconds, as does any other height, by which time alpha
    // is near 0.64.
    transform().localPosition += glm::vec3(dt * across * kAcrossSpeed, moveVec.y * kDownSpeed * dt, 0.0f);
    imageAlpha -= kFadePerSecond * dt;
    if (myImage)
        myImage->color = glm::vec4(1.0f, 1.0f, 1.0f, imageAlpha);
    if (!Arrived())
        return;
    // Cleared so that showing the object again does not resume the flight before the next setInit.
    bIsMove = false;
    if (myImage)
        myImage->color = glm::vec4(1.0f);
    gameObject().SetActive(false);
}

// Either axis ends the flight. The height test expects a target below the start.
bool CoinTurnning::Arrived() const {
    const glm::vec2 at = AnchoredOf(&gameObject());
    const bool across = IsMyCoin ? at.x <= randPos + kArrivalMargin : at.x >= randPos - kArrivalMargin;
    return across || at.y <= purposePosition.y;
}
