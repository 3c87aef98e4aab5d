#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sequence.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>

namespace dk {
class GameObject;
class Image;
class Transform;
} // namespace dk

// One spinning coin of the waiting room's coin flight: it turns through seven frames and flies from
// where it was placed towards its target picture, fading out, and hides itself on arrival.
class CoinTurnning : public dk::Behaviour {
public:
    static constexpr int kFrames = 7;
    static constexpr float kFrameSeconds = 0.02f; // scaled time per frame of the turn

    using Sprite = std::shared_ptr<const dk::Sprite>;
    Sprite _img1, _img2, _img3, _img4, _img5, _img6, _img7;
    dk::Image* myImage = nullptr;
    dk::Transform* _transform = nullptr;
    dk::GameObject* purposeImg = nullptr;
    glm::vec3 purposePosition{0.0f}; // anchored position of the target
    glm::vec3 myPosition{0.0f};      // own anchored position at the launch
    glm::vec2 moveVec{0.0f};
    bool bIsMove = false;
    float imageAlpha = 1.0f;
    bool IsMyCoin = false; // the player's coin (else the opponent's)
    float randPos = 0.0f;  // canvas units: where across the flight ends

    // Made ready for a flight: frames, picture, a random first frame, positions and the flight vector.
    void setInit();

    void Enabled() override;
    void EveryFrame() override;

private:
    dk::Sequence ImageChange();
    std::array<Sprite*, kFrames> Frames();
    void ShowFrame(int index);
    bool Arrived() const;

    int m_frame = 0; // the frame shown, 0..6
};
