/*
 * Plays the daily marks one after another. Creation enlarges the marks up to today's, leaves only
 * the first visible and starts a sequence that clears isFinish after a delay. From then on
 * EveryFrame shrinks the mark at GotItnum back to scale 1 and shows the next, until today's is
 * done and isFinish is set again.
 */
#include "menu/EveryDayPopup.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "state/hDataManager.h"

namespace {

constexpr glm::vec4 kTodayTint = dk::Color32(255, 235, 4, 255);
constexpr float kGrowth = 1.0f;     // added to a marked day's scale: 1 grows to 2
constexpr float kStartDelay = 0.5f; // seconds before the marks pop in
constexpr int kLastMark = 6;

} // namespace

void EveryDayPopup::Created() {
    everydayNum = hDataManager::getInstance()->iEveryDay;
    for (dk::GameObject* mark : GotIt)
        menu_ui::SetShown(mark, false);
    menu_ui::SetShown(GotIt[0], true);
    isFinish = true;
    GotItnum = 0;
    for (int i = 0; i < everydayNum && i < kMarks; ++i)
        if (GotIt[static_cast<size_t>(i)]) {
            glm::vec3& scale = GotIt[static_cast<size_t>(i)]->transform().localScale;
            scale.x += kGrowth;
            scale.y += kGrowth;
        }
    if (everydayNum >= 1 && everydayNum <= kMarks && GotIt[static_cast<size_t>(everydayNum - 1)])
        if (auto* image = GotIt[static_cast<size_t>(everydayNum - 1)]->GetComponent<dk::Image>())
            image->color = kTodayTint;
    StartSequence("GotItMark", GotItMark());
}

dk::Sequence EveryDayPopup::GotItMark() {
    co_await dk::WaitSeconds{kStartDelay};
    isFinish = false;
}

// A mark shrinks from 2 to 1, so the duration is one divided by the rate: today's takes 1/3 second
// as the first mark, a past one 1/7.
float EveryDayPopup::ShrinkRate(int mark) const {
    const bool today = mark == everydayNum - 1;
    if (mark == 0)
        return today ? 3.0f : 7.0f;
    if (mark < kLastMark)
        return today ? 2.0f : 6.0f;
    return 2.0f;
}

void EveryDayPopup::EveryFrame() {
    if (isFinish)
        return;
    const int i = GotItnum;
    dk::GameObject* mark = i >= 0 && i < kMarks ? GotIt[static_cast<size_t>(i)] : nullptr;
    if (!mark) {
        isFinish = true;
        return;
    }
    glm::vec3& scale = mark->transform().localScale;
    const float shrink = ShrinkRate(i) * engine().time().deltaTime;
    scale.x -= shrink;
    scale.y -= shrink;
    if (scale.x > 1.0f)
        return;
    // The last step can overshoot below 1, so the scale is set exactly.
    scale = glm::vec3(1.0f);
    if (i == kLastMark) {
        isFinish = true;
        return;
    }
    GotItnum = i + 1;
    // Days count from 1 and marks from 0: on day 3 marks 0, 1 and 2 play, and reaching 3 ends the
    // run.
    if (GotItnum == everydayNum)
        isFinish = true;
    else
        menu_ui::SetShown(GotIt[static_cast<size_t>(GotItnum)], true);
}
