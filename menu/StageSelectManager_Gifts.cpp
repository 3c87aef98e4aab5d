// Daily reward, gift, reward code and the blinking sign of the double-coin event.

#include "dunkavor/BuildSettings.h"
#include "menu/MenuTables.h"
#include "menu/MenuUi.h"
#include "menu/RewardGiftpanel.h"
#include "menu/StageSelectManager.h"
#include "platform/engine/Engine.h"
#include "platform/kit/ServiceKit.h"
#include "platform/ui/Image.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

#include <algorithm>
#include <string>
#include <tuple>

using menu_ui::SetShown;

namespace {

constexpr float kBlinkSeconds = 0.05f; // scaled seconds between two steps of the event sign
constexpr float kBlinkStep = 0.2f;     // opacity per step

// The reward service's application number as four decimal digits ("7" -> "0007"); a setting that is
// not a number is passed as it stands.
std::string RewardAppNumber() {
    std::string number = build_settings::kRewardAppId;
    if (!number.empty() && number.size() < 4 && std::all_of(number.begin(), number.end(), ::isdigit))
        number.insert(0, 4 - number.size(), '0');
    return number;
}

} // namespace

bool StageSelectManager::DailyRewardDue() const {
    // Later than the stored claim date, so a clock set back offers nothing until that date has
    // passed again. A new game stores day 0, before every real date.
    const hDataManager& data = Data();
    const dk::DateTime today = engine().clock().Now();
    return std::tie(today.year, today.month, today.day) >
           std::tie(data.iRecentYear, data.iRecentMonth, data.iRecentDay);
}

void StageSelectManager::EveryDayOkBt() {
    Play(buttonSound);
    if (!DailyRewardDue()) {
        engine().log().Write("EveryDayOkBt: today's reward has been claimed already");
        return;
    }
    hDataManager& data = Data();
    const int day = data.iEveryDay;
    if (day >= 1 && day <= menu_table::kDaysInCycle) {
        const menu_table::DailyReward& reward = menu_table::kDailyRewards[static_cast<size_t>(day - 1)];
        AddSaturating(data.iCoin, reward.coins);
        AddSaturating(data.iDiamond, reward.diamonds);
    }
    // After day 7 the cycle restarts at day 1; so does a day outside the cycle (a damaged save),
    // which would otherwise never reach a rewarded day again.
    if (day < 1 || day >= menu_table::kDaysInCycle)
        data.iEveryDay = 0;
    const dk::DateTime today = engine().clock().Now();
    data.iRecentDay = today.day;
    data.iRecentMonth = today.month;
    data.iRecentYear = today.year;
    AddSaturating(data.iEveryDay, 1);
    data.SaveData();
}

void StageSelectManager::RewardButton() {
    Play(buttonSound);
    dk::GameObject* canvas = engine().Find("Canvas");
    dk::RewardCodeManager::Instance().ShowRewardCode(
        canvas, RewardAppNumber(), Data().shortUUID,
        [](const std::string& result) { hNetworkMessage::getInstance()->NativeRewardResult(result); });
}

void StageSelectManager::RewardGiftBt() {
    // The diamonds were credited and saved when the answer came; the popup only shows them.
    hDataManager& data = Data();
    data.iUUIDRewardDiaNum = 0;
    if (auto* popup = engine().FindObjectOfType<RewardGiftpanel>())
        popup->gameObject().SetActive(false);
    data.SaveData();
}

void StageSelectManager::ShowRewardPanel() {
    // A popup still showing an earlier reward gives way, so that it comes back with the sum.
    if (auto* popup = engine().FindObjectOfType<RewardGiftpanel>())
        popup->gameObject().SetActive(false);
    SetShown(rewardPanel, true);
}

void StageSelectManager::GiftBt() {
    hDataManager& data = Data();
    if (!data.bIsGiftTime)
        return; // still counting down
    Play(buttonSound);
    data.SaveGiftRecvTime();
    data.SaveData();
    SetShown(_GiftPanel, true);
}

dk::Sequence StageSelectManager::EventDoubleBlink1() {
    co_await dk::WaitSeconds{kBlinkSeconds};
    for (dk::Image* image : _doubleText)
        if (image)
            image->color = glm::vec4(1.0f, 1.0f, 1.0f, image->color.a + kBlinkStep);
    if (dk::Image* last = _doubleText.back()) {
        if (last->color.a <= 1.0f)
            StartSequence(kBlinkIn, EventDoubleBlink1());
        else
            StartSequence(kBlinkOut, EventDoubleBlink2());
    }
}

dk::Sequence StageSelectManager::EventDoubleBlink2() {
    co_await dk::WaitSeconds{kBlinkSeconds};
    for (dk::Image* image : _doubleText)
        if (image)
            image->color = glm::vec4(1.0f, 1.0f, 1.0f, image->color.a - kBlinkStep);
    if (dk::Image* last = _doubleText.back()) {
        if (last->color.a >= 0.0f)
            StartSequence(kBlinkOut, EventDoubleBlink2());
        else
            StartSequence(kBlinkIn, EventDoubleBlink1());
    }
}
