/*
 * Changes the centre picture by fading between two images. A caller puts the new sprite on
 * CenterInfo2 and calls ChangeCenterImage, which sets bChangeImage; EveryFrame then shifts the
 * opacity until the fade is over, hands the sprite to CenterInfo and resets both images through
 * EndFade. If bIsFinish is false at that point, the ImageReturn sequence waits and starts one more
 * fade, to the target picture.
 */
#include "play/ScoreBoard.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

#include <glm/glm.hpp>

namespace {
void SetAlpha(dk::Image* image, float alpha) {
    if (image)
        image->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}
} // namespace

void ScoreBoard::Created() {
    dk::Resources& resources = engine().resources();
    scoreboard_2point = resources.LoadSprite(scoreboard_pictures::k2Point);
    scoreboard_3point = resources.LoadSprite(scoreboard_pictures::k3Point);
    scoreboard_lv = resources.LoadSprite(scoreboard_pictures::kLevel);
    scoreboard_new = resources.LoadSprite(scoreboard_pictures::kNew);
    scoreboard_over = resources.LoadSprite(scoreboard_pictures::kOver);
    scoreboard_target = resources.LoadSprite(scoreboard_pictures::kTarget);
    if (!_Audio)
        _Audio = gameObject().GetComponent<dk::AudioSource>();
}

void ScoreBoard::FirstFrame() {
    if (dk::Image* center = CenterImage())
        center->sprite = scoreboard_lv;
    if (CenterInfo2)
        CenterInfo2->SetActive(false);
    bChangeImage = false;
    CenterInfo_Alpha = 1.0f;
    bIsFinish = false;
    bIsGoal = false;
}

void ScoreBoard::EveryFrame() {
    if (!bChangeImage)
        return;
    // A long frame may overshoot: at 0.1 s per frame the opacity goes 1, 0.6, 0.2, -0.2, and the
    // third step ends the fade. EndFade puts the values back in range in the same call.
    CenterInfo_Alpha -= kFadePerSecond * engine().time().deltaTime;
    SetAlpha(CenterImage(), CenterInfo_Alpha);
    SetAlpha(CenterImage2(), 1.0f - CenterInfo_Alpha);
    if (CenterInfo_Alpha > 0.0f)
        return;
    dk::Image* center = CenterImage();
    dk::Image* incoming = CenterImage2();
    // The sprite has to move over before EndFade makes CenterInfo opaque again, or the old picture
    // would reappear.
    if (center && incoming)
        center->sprite = incoming->sprite;
    EndFade();
    if (!bIsFinish)
        StartSequence("ImageReturn", ImageReturn());
}

void ScoreBoard::EndFade() {
    bChangeImage = false;
    SetAlpha(CenterImage(), 1.0f);
    SetAlpha(CenterImage2(), 0.0f);
    if (CenterInfo2)
        CenterInfo2->SetActive(false);
    CenterInfo_Alpha = 1.0f;
}

void ScoreBoard::ChangeCenterImage() {
    if (CenterInfo2)
        CenterInfo2->SetActive(true);
    SetAlpha(CenterImage2(), 0.0f);
    SetAlpha(CenterImage(), 1.0f);
    bChangeImage = true;
}

// The name must match the one EveryFrame starts the sequence with.
void ScoreBoard::StopImageReturn() {
    StopSequence("ImageReturn");
}

dk::Sequence ScoreBoard::ImageReturn() {
    co_await dk::WaitSeconds{kReturnDelay};
    // Set before the fade starts, so that its end does not start another return and fade the
    // target picture in again and again.
    bIsFinish = true;
    bIsGoal = false;
    if (dk::Image* incoming = CenterImage2())
        incoming->sprite = scoreboard_target;
    ChangeCenterImage();
}

const std::shared_ptr<const dk::Sprite>& ScoreBoard::ImageOf(eScoreboard_ImageKind kind) const {
    switch (kind) {
    case eScoreboard_ImageKind::e2PointImage:
        return scoreboard_2point;
    case eScoreboard_ImageKind::e3PointImage:
        return scoreboard_3point;
    case eScoreboard_ImageKind::eLevelImage:
        return scoreboard_lv;
    case eScoreboard_ImageKind::eNewImage:
        return scoreboard_new;
    case eScoreboard_ImageKind::eOverImage:
        return scoreboard_over;
    case eScoreboard_ImageKind::eTargetImage:
        // Shares the return below, which also serves a value outside the enum.
        break;
    }
    return scoreboard_target;
}

void ScoreBoard::ShowGoalImage(eScoreboard_ImageKind kind) {
    if (bIsGoal)
        StopImageReturn();
    // An earlier return leaves this true; without the reset the goal picture would never give way
    // to the target picture.
    bIsFinish = false;
    bIsGoal = true;
    if (dk::Image* incoming = CenterImage2())
        incoming->sprite = ImageOf(kind);
    ChangeCenterImage();
    if (kind == eScoreboard_ImageKind::eNewImage && newImage)
        newImage->SetActive(true);
}

void ScoreBoard::ShowGoalImageKind(int kind) {
    // Holds only while e2PointImage is the lowest kind and eTargetImage the highest.
    if (kind < static_cast<int>(eScoreboard_ImageKind::e2PointImage) ||
        kind > static_cast<int>(eScoreboard_ImageKind::eTargetImage))
        return;
    ShowGoalImage(static_cast<eScoreboard_ImageKind>(kind));
}

void ScoreBoard::ShowTimeOver() {
    if (bIsGoal)
        StopImageReturn();
    bIsFinish = true;
    bIsGoal = true;
    // A fade still running would put its incoming picture over the time-over one when it ends.
    if (bChangeImage)
        EndFade();
    // Written after EndFade, which leaves CenterInfo opaque but still with the picture from before
    // the fade.
    if (dk::Image* center = CenterImage())
        center->sprite = scoreboard_over;
}

dk::Image* ScoreBoard::CenterImage() const {
    return CenterInfo ? CenterInfo->GetComponent<dk::Image>() : nullptr;
}
dk::Image* ScoreBoard::CenterImage2() const {
    return CenterInfo2 ? CenterInfo2->GetComponent<dk::Image>() : nullptr;
}
