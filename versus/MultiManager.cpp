// The versus match: set-up, clock, time-out and the hand-over to the result panel.

#include "versus/MultiManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "play/GoalInCheck.h"
#include "services/SoundSwitch.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/TimeOutImg_m.h"

#include <cmath>

namespace {
constexpr const char* kEndClip = "Audio/9";
constexpr const char* kTickClip = "Audio/12";
} // namespace

void MultiManager::Created() {
    hDataManager& data = *hDataManager::getInstance();
    _isOppExit = data.bIsAI;
    _Audio = gameObject().GetComponent<dk::AudioSource>();
    EndSound = engine().resources().LoadClip(kEndClip);
    TimeCountSound = engine().resources().LoadClip(kTickClip);
    AddSaturating(data.iReviewCount, 1);
    data.SaveData();
    data.iEnemyScore = 0;
    if (const std::string* scenery = StageTemplate(data.iStageKind))
        engine().Instantiate(*scenery); // at the world origin
}

void MultiManager::FirstFrame() {
    hDataManager& data = *hDataManager::getInstance();
    // Matters when the clock starts below 10 seconds: 11 differs from every second that can tick,
    // so the first running frame ticks.
    TimeCount_Ten = 11;
    data.bSendReMatch = false;
    data.bRecvReMatch = false;
    data.bTimeCountStart = false;
    // A clock with more than a second left is kept: 20 stays 20, while 0.4 becomes 45.
    if (data.fLeftTime <= kRematchBelow)
        data.fLeftTime = kMatchSeconds;
}

void MultiManager::EveryFrame() {
    hDataManager& data = *hDataManager::getInstance();
    if (!data.bTimeCountStart)
        return;
    data.fLeftTime -= engine().time().deltaTime;
    // Truncation goes towards zero: 9.98 gives 9 and ticks, 9.5 gives 9 again and stays silent. A
    // step from 0.01 to -0.01 gives 0 both times, so no tick sounds together with the end clip.
    const int wholeSeconds = static_cast<int>(std::trunc(data.fLeftTime));
    if (data.fLeftTime < kTickBelow && wholeSeconds != TimeCount_Ten)
        PlayClip(TimeCountSound);
    if (data.fLeftTime <= 0.0f)
        TimeOut();
    TimeCount_Ten = wholeSeconds;
}

void MultiManager::TimeOut() {
    // Stops the clock first: EveryFrame returns early from now on, so the time-out runs once.
    hDataManager::getInstance()->bTimeCountStart = false;
    if (_TimeOutPanel)
        _TimeOutPanel->SetActive(true);
    if (auto* picture = _TimeOutImg ? _TimeOutImg->GetComponent<TimeOutImg_m>() : nullptr)
        picture->ChangeStart();
    PlayClip(EndSound);
}

void MultiManager::ResultSet() {
    if (_TimeOutPanel)
        _TimeOutPanel->SetActive(false);
    if (ResultPanel_m)
        ResultPanel_m->SetActive(true);
    // The result buttons that load a scene set this back to 1 before they do so.
    engine().time().timeScale = 0.0f;
}

void MultiManager::pauseGiveUp() {}

void MultiManager::SetOppExit() {
    _isOppExit = true;
}

void MultiManager::PlayClip(const std::shared_ptr<const dk::AudioClip>& clip) {
    sound::PlayEffect(_Audio, clip);
}

const std::string* MultiManager::StageTemplate(int stageKind) const {
    const std::string* templates[6] = {&stage_one,  &stage_two,  &stage_three,
                                       &stage_four, &stage_five, &stage_six};
    // The range test must stand before the index, since stage 1 is entry 0. An empty name counts
    // as no scenery.
    if (stageKind < 1 || stageKind > 6 || templates[stageKind - 1]->empty())
        return nullptr;
    // Points to a member string, not into the local array, so it stays valid after the return.
    return templates[stageKind - 1];
}

GoalInCheck* MultiManager::Score() const {
    return engine().FindObjectOfType<GoalInCheck>();
}
