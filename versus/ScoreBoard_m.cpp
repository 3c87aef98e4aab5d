/*
 * Fills in both players' details once and runs the cross-fades of the centre picture. A goal puts
 * its picture on _CenterPointImg and starts a fade; when that ends, EveryFrame moves the sprite to
 * _CenterBasicImg and starts Imagereturn, which waits and then fades to the versus picture in the
 * same way.
 */
#include "versus/ScoreBoard_m.h"

#include "menu/MenuUi.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"
#include "versus/UpgradeIcons.h"
#include "versus/VersusPictures.h"

#include <string>

namespace {
constexpr const char* kReturnSequence = "Imagereturn";

void SetOpacity(dk::Image* image, float alpha) {
    if (image)
        image->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}
} // namespace

void ScoreBoard_m::FirstFrame() {
    bIsGoal = false;
    bImageChangeFinish = false;
    bChangeImage = false;
    fCenterImgAlpha = 1.0f;
    _Audio = gameObject().GetComponent<dk::AudioSource>();

    const hDataManager& data = *hDataManager::getInstance();
    menu_ui::SetText(myName, versus_ui::ShortName(data.sMyName, kNameChars));
    menu_ui::SetText(
        myWinRate,
        std::to_string(versus_ui::WinRatePercent(data.iMultiPlayWinCount, data.iMultiTotalCount)) + "%");
    versus_ui::ShowFlag(oppNation, data.sOppNation);
    menu_ui::SetText(oppNameText, versus_ui::ShortName(data.sOppName, kNameChars));
    menu_ui::SetText(oppWinRate, std::to_string(data.iOppMultiWinRate) + "%");
    versus_ui::ShowOpponentUpgradeIcons(data, oppBallUpIcon, oppSizeUpIcon, oppBonusUpIcon);
}

void ScoreBoard_m::EveryFrame() {
    if (!bChangeImage)
        return;
    // At 60 frames per second each frame takes off 4/60, about 0.067, so a full fade lasts about
    // 15 frames.
    fCenterImgAlpha -= kFadePerSecond * engine().time().deltaTime;
    SetOpacity(_CenterBasicImg, fCenterImgAlpha);
    SetOpacity(_CenterPointImg, 1.0f - fCenterImgAlpha);
    if (fCenterImgAlpha > 0.0f)
        return;
    bChangeImage = false;
    // The lower image takes over the new sprite at full opacity, so the picture stays up when the
    // upper image is hidden, and the next fade starts from it.
    SetOpacity(_CenterBasicImg, 1.0f);
    if (_CenterBasicImg && _CenterPointImg)
        _CenterBasicImg->sprite = _CenterPointImg->sprite;
    SetOpacity(_CenterPointImg, 0.0f);
    if (_CenterPointImg)
        _CenterPointImg->gameObject().SetActive(false);
    fCenterImgAlpha = 1.0f;
    if (!bImageChangeFinish)
        StartSequence(kReturnSequence, Imagereturn());
}

void ScoreBoard_m::ChangeCenterImage() {
    if (_CenterPointImg) {
        _CenterPointImg->gameObject().SetActive(true);
        SetOpacity(_CenterPointImg, 0.0f);
    }
    SetOpacity(_CenterBasicImg, 1.0f);
    bChangeImage = true;
}

void ScoreBoard_m::StopImageReturn() {
    StopSequence(kReturnSequence);
}

dk::Sequence ScoreBoard_m::Imagereturn() {
    co_await dk::WaitSeconds{kHoldSeconds};
    bIsGoal = false;
    // Marks the coming fade as the return. Without it, the end of that fade would start
    // Imagereturn again, and the versus picture would keep fading into itself.
    bImageChangeFinish = true;
    if (_CenterPointImg)
        _CenterPointImg->sprite = scoreboard_multi;
    ChangeCenterImage();
}

void ScoreBoard_m::ScoreBoardGoal_Multi(int addScore) {
    if (addScore != 2 && addScore != 3)
        return;
    // A return still waiting from the previous goal would otherwise replace the new picture before
    // its own hold time is over.
    if (bIsGoal)
        StopImageReturn();
    if (_CenterPointImg)
        _CenterPointImg->sprite = addScore == 3 ? scoreboard_3point : scoreboard_2point;
    // Clears the mark left by an earlier return fade, so that this goal's picture is followed by a
    // return of its own.
    bImageChangeFinish = false;
    bIsGoal = true;
    ChangeCenterImage();
}
