#include "play/StageOpening.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "play/StartBlockPad.h"

#include <cmath>
#include <glm/glm.hpp>

namespace {
// World units. The hinge lies on the floor just before the ring. The board covers the ring and the
// backboard from the camera and reaches above every flight that could drop through the ring; laid flat
// towards the player it still ends short of the rack (z -10.2).
constexpr glm::vec3 kHingePosition{0.0f, -3.1f, -1.5f};
constexpr glm::vec3 kBoardSize{4.0f, 7.5f, 0.2f};
constexpr const char* kPadTexture = "170923/pad";
constexpr const char* kPadSound = "Audio/pad";
} // namespace

dk::GameObject* AddStartBlockPad(dk::Engine& engine) {
    dk::GameObject* pad = engine.CreateObject("StartBlockPad");
    pad->transform().localPosition = kHingePosition;
    // Turned round to face the camera, so that turning about its own x tips the board towards the player.
    pad->transform().SetLocalEulerAngles({kPadStartAngleX, 180.0f, 0.0f});
    pad->AddComponent<dk::AudioSource>()->SetClip(kPadSound);
    pad->AddComponent<StartBlockPad>()->m_fspeed = 1.5f;

    // The board undoes the hinge's start angle, so it stands upright above the hinge.
    dk::GameObject* board = engine.CreateObject("PadBoard", pad);
    const float tilt = 360.0f - kPadStartAngleX;
    const float halfHeight = 0.5f * kBoardSize.y;
    board->transform().SetLocalEulerAngles({tilt, 0.0f, 0.0f});
    board->transform().localPosition = {0.0f, halfHeight * std::cos(glm::radians(tilt)),
                                        halfHeight * std::sin(glm::radians(tilt))};
    auto* mesh = board->AddComponent<dk::MeshRenderer>();
    mesh->shape = dk::MeshRenderer::Shape::Box;
    mesh->size = kBoardSize;
    mesh->texture = kPadTexture;
    // Solid, so that balls thrown during the opening bounce off it instead of scoring before the clock
    // runs. It swings with the board and goes when the pad's object is switched off.
    board->AddComponent<dk::BoxCollider>()->size = kBoardSize;
    return pad;
}

void AddStageOpening(dk::Engine& engine) {
    // The stage music "IngameBgm" comes with the stage set-up that the match controller creates.
    AddStartBlockPad(engine);
}
