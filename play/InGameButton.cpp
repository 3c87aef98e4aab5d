/*
 * Runs a single-player level frame by frame and handles its pause menu and Back key. Created
 * builds the stage, FirstFrame looks up the score keeper and starts the sound, and EveryFrame then
 * takes the Back key, advances the clock and ends the level when time is up. The clock lives in
 * hDataManager, where bTimeCountStart switches it on and off, while a pause freezes it through the
 * time scale. Which menu is open is read from the active flags of the panels themselves, so
 * showing or hiding one also changes what Back does.
 */
#include "play/InGameButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "play/ChallengeTables.h"
#include "play/ContinueProgress.h"
#include "play/GoalInCheck.h"
#include "play/IngameBgm.h"
#include "play/ScoreBoard.h"
#include "play/StageBest.h"
#include "play/TimeOutImg.h"
#include "services/PelvarManager.h"
#include "services/SoundSwitch.h"
#include "state/hDataManager.h"
#include "versus/hNetworkMessage.h"

namespace challenge {
void SetShown(dk::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}
// This is the object's own flag: BuyPopupClose hides just _DiaLackPanel, so _DiaBuyPopup still
// reads as shown afterwards. Test the panel before the popups on it, as BackKey does.
bool IsShown(const dk::GameObject* object) {
    return object && object->ActiveSelf();
}
} // namespace challenge

using challenge::IsShown;
using challenge::SetShown;

InGameButton::InGameButton() : m_alive(std::make_shared<bool>(true)) {}

// The flag is shared, so a continuation that kept its own copy can still read false after this
// object is gone.
InGameButton::~InGameButton() {
    *m_alive = false;
}

// --- hooks -----------------------------------------------------------------------------------------

void InGameButton::Created() {
    _EndAudio = gameObject().GetComponent<dk::AudioSource>();
    PelvarManager::Instance()->BannerView(true);
    // The set-up has to exist before FirstFrame, which searches the scene for its IngameBgm.
    CreateStageSetUp();
    _scoreboard = engine().FindObjectOfType<ScoreBoard>();
}

void InGameButton::FirstFrame() {
    TimeCount_Ten = 11;
    _score = engine().FindObjectOfType<GoalInCheck>();
    hDataManager& data = *hDataManager::getInstance();
    challenge::BonusPercentOf(data.iBonusCoinUP, BonusPercent); // out of range: stays 0, no coins

    // The stage music is the clip the stage set-up's music behaviour put on its source.
    std::shared_ptr<const dk::AudioClip> music;
    if (IngameBgm* bgm = engine().FindObjectOfType<IngameBgm>(); bgm && bgm->_Bgm)
        music = bgm->_Bgm->clip;
    sound::StartScene(_SoundOnOffImg, music);
}

void InGameButton::EveryFrame() {
    if (engine().input().BackPressed())
        BackKey();
    RunLevelClock();
    hDataManager& data = *hDataManager::getInstance();
    // Tested after the clock has moved, so the time-out comes in the same frame in which the time
    // runs out.
    if (data.fLeftTime <= 0.0f && data.bTimeCountStart)
        TimeOut();
}

void InGameButton::CreateStageSetUp() {
    const std::string& path = StageSetUpPath(hDataManager::getInstance()->iStageKind);
    if (dk::GameObject* setUp = engine().Instantiate(path))
        setUp->transform().localPosition = glm::vec3(0.0f);
}

const std::string& InGameButton::StageSetUpPath(int stageKind) const {
    switch (stageKind) {
    case 2:
        return stage_two;
    case 3:
        return stage_three;
    case 4:
        return stage_four;
    case 5:
        return stage_five;
    case 6:
        return stage_six;
    default:
        return stage_one; // stage 1 and any unknown kind
    }
}

// --- the level clock and the time-out ----------------------------------------------------------------

void InGameButton::RunLevelClock() {
    hDataManager& data = *hDataManager::getInstance();
    if (!data.bTimeCountStart)
        return;
    // Scaled time, so a pause with timeScale 0 stops the clock without touching bTimeCountStart.
    data.fLeftTime -= engine().time().deltaTime;
    // Whole seconds truncated toward zero: ticks as they become 9, 8, ..., 0; none from 0.x to below 0.
    const int wholeSeconds = static_cast<int>(data.fLeftTime);
    // When the clock goes from 10.01 to 9.99 the whole second changes from 10 to 9 and a tick
    // plays; from 9.99 to 9.97 both are 9 and nothing plays.
    if (data.fLeftTime < 10.0f && wholeSeconds != TimeCount_Ten && data.bIsSound && _EndAudio) {
        _EndAudio->clip = TimeCountSound;
        _EndAudio->Play();
    }
    // Stored even when no tick could play, so turning sound on in the middle of a second does not
    // set off a late tick.
    TimeCount_Ten = wholeSeconds;
}

void InGameButton::TimeOut() {
    hDataManager& data = *hDataManager::getInstance();
    // Without this EveryFrame would run the time-out again on the next frame, because fLeftTime
    // stays at or below zero. A paid continue sets both values anew.
    data.bTimeCountStart = false;
    if (data.bIsSound && _EndAudio) {
        _EndAudio->clip = EndSound;
        _EndAudio->Play();
    }
    // GoalInCheck sets this flag at the run's first goal above the stage's best. Clearing it here
    // lets a goal that beats the best after a paid continue show the new-best picture again.
    if (data.bHighScoreNew) {
        SetShown(ResultNewimage, true);
        data.bHighScoreNew = false;
    }
    // Has to come before SaveData so that a raised best is part of this save. The pointer is
    // null-checked because a stage kind may have no best score.
    if (int32_t* best = StageBestScore(data, data.iStageKind); best && _score && *best < _score->Score)
        *best = _score->Score;
    data.SaveData();

    SetShown(_TimeOutPanel, true);
    if (TimeOutImg* blink = _TimeOutImage ? _TimeOutImage->GetComponent<TimeOutImg>() : nullptr)
        blink->ChangeStart();
    if (_scoreboard)
        _scoreboard->ShowTimeOver();
}

// --- the Back key --------------------------------------------------------------------------------------

void InGameButton::BackKey() {
    ClickSound();
    if (m_sceneChangeUnderway)
        return;
    // The layers are tested from the top down: result, time-out, confirmation, then play or the
    // pause menu. The result goes first so that Back still works there if the time-out panel is
    // also active.
    if (IsShown(resultPanel)) {
        if (IsShown(_DiaLackPanel)) {
            if (IsShown(_DiaBuyPopup))
                BuyPopupClose();
            else if (IsShown(_DiaLackPopup))
                DiaLackPopupNo();
            return; // the shortage layer alone: nothing
        }
        if (IsShown(successResult)) {
            ExitYes(true);
        } else if (IsShown(failResult) && IsShown(continueObj)) {
            // This only empties the bar. ContinueProgressEnd then swaps the offer for the retry
            // buttons, so leaving takes another press of Back.
            if (auto* countdown = engine().FindObjectOfType<ContinueProgress>())
                countdown->ContinueCloseBt();
        } else if (IsShown(failResult) && IsShown(retryObj)) {
            ExitYes(true);
        }
        return;
    }
    if (IsShown(_TimeOutPanel))
        return;
    if (IsShown(RealRetryPopup) || IsShown(RealExitPopup)) {
        // Returns to the pause menu with time still stopped, rather than to play.
        ExitNo(0);
        return;
    }
    // During play this opens the pause menu; with the menu already open the same call resumes the
    // game.
    ClickPause();
}

// --- pause ---------------------------------------------------------------------------------------------

void InGameButton::ClickPause() {
    hDataManager& data = *hDataManager::getInstance();
    PelvarManager* ads = PelvarManager::Instance();
    if (m_sceneChangeUnderway)
        return; // leaving: a pause would stop the scene change's wait
    ClickSound();
    // The panel's visibility decides the direction of the toggle, so anything that hides
    // pausePanel must also restore the time scale, as ExitNo(1) does.
    if (!IsShown(pausePanel)) {
        data.bIsPopup = true;
        SetShown(pausePanel, true);
        SetShown(pausePopup, true);
        // A confirmation may still be active from an earlier pause, so both are hidden to let the
        // menu open alone.
        SetShown(RealExitPopup, false);
        SetShown(RealRetryPopup, false);
        engine().time().timeScale = 0.0f;
        ads->BannerView(false);
        ads->MediumView(true);
    } else {
        data.bIsPopup = false;
        SetShown(pausePanel, false);
        engine().time().timeScale = 1.0f;
        ads->MediumView(false);
        ads->BannerView(true);
    }
}

// Swaps the menu for the confirmation and leaves timeScale alone, since the pause has already
// stopped time. Nothing is forfeited until ExitYes runs.
void InGameButton::PauseExitClick() {
    ClickSound(kPopupClickClip);
    SetShown(pausePanel, true);
    SetShown(pausePopup, false);
    SetShown(RealExitPopup, true);
    SetShown(RealRetryPopup, false);
}

void InGameButton::PauseRetryClick() {
    ClickSound(kPopupClickClip);
    SetShown(pausePanel, true);
    SetShown(pausePopup, false);
    SetShown(RealRetryPopup, true);
    SetShown(RealExitPopup, false);
}

void InGameButton::ExitNo(int PopupKind) {
    hDataManager& data = *hDataManager::getInstance();
    ClickSound();
    if (PopupKind == 1) { // resume play
        data.bIsPopup = false;
        SetShown(pausePanel, false);
        SetShown(pausePopup, false);
        engine().time().timeScale = 1.0f;
        PelvarManager* ads = PelvarManager::Instance();
        ads->MediumView(false);
        ads->BannerView(true);
    } else if (PopupKind == 0) { // back to the pause menu
        data.bIsPopup = true;
        SetShown(pausePanel, true);
        SetShown(pausePopup, true);
        engine().time().timeScale = 0.0f;
    } else {
        // Other values close just the confirmations; the pause panel and the time scale stay as
        // they are.
        data.bIsPopup = false;
    }
    SetShown(RealExitPopup, false);
    SetShown(RealRetryPopup, false);
}

// ClickPause is a toggle, so without the pausePanel test a return to the app during a pause would
// resume the game.
void InGameButton::onResumeCheck(const std::string& /*a*/) {
    // The app came back to the front: pause a level that is being played.
    if (!m_sceneChangeUnderway && !IsShown(resultPanel) && !IsShown(pausePanel) &&
        engine().time().timeScale != 0.0f)
        ClickPause();
}

// --- small buttons -------------------------------------------------------------------------------------

void InGameButton::ShareButton() {
    ClickSound();
    hNetworkMessage::getInstance()->JniMessage(MSG_SHARE_LINK, 0, 0);
}

void InGameButton::SoundOnOffBt() {
    const int stageKind = hDataManager::getInstance()->iStageKind;
    sound::Toggle(_SoundOnOffImg, engine().resources().LoadClip(StageMusicPath(stageKind)));
    // Asked after the toggle, so this branch runs when sound has just been switched on.
    if (sound::IsOn() && _ButtonSound)
        if (auto* source = _ButtonSound->GetComponent<dk::AudioSource>())
            source->SetClip(kClickClip);
}

void InGameButton::ClickSound(const char* clipPath) {
    sound::PlayClick(_ButtonSound ? _ButtonSound->GetComponent<dk::AudioSource>() : nullptr, clipPath);
}
