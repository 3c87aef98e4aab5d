// Leaving the run for the menu, restarting it, and going on to the next level.

#include "platform/engine/Engine.h"
#include "play/ChallengeTables.h"
#include "play/GoalInCheck.h"
#include "play/InGameButton.h"
#include "services/PelvarManager.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"

using challenge::SetShown;

namespace {
// The first level of a run, as both retries set it up (the stage stays).
void StartRunAtLevelOne(hDataManager& data) {
    // iStageKind and iSaveScore are not touched here: the kind must survive so that the same stage
    // is played again, and both callers clear the score themselves.
    const challenge::LevelRow& first = challenge::kLevels.front();
    data.iStageLevel = 1;
    data.fLeftTime = first.leftTime;
    data.iPurposeScore = first.purposeScore;
    data.iGoalCount = 0;
    data.fRimSpeed = challenge::kFirstRimSpeed;
    data.diaContinueCount = 1;
}
} // namespace

// Works from the goal count and stage kind as they stand, so it has to run before either is reset;
// called after StartRunAtLevelOne it would credit a run of zero goals.
void InGameButton::CreditRunCoins() {
    hDataManager& data = *hDataManager::getInstance();
    AddSaturating(data.iCoin, challenge::CoinCredit(data.iGoalCount, data.iStageKind, BonusPercent));
}

// With no ad wanted the continuation runs before this method returns, otherwise from the ad
// manager's callback. Callers therefore finish their changes to the run first and leave to the
// continuation only what belongs to the scene change.
void InGameButton::AfterInterstitial(bool showInterstitial, std::function<void()> then) {
    if (!showInterstitial) {
        then();
        return;
    }
    // The ad manager runs the continuation when the ad closes (or at once when none can be shown); the
    // scene may be gone by then.
    std::weak_ptr<bool> alive = m_alive;
    PelvarManager::Instance()->ShowInterstitial([alive, then = std::move(then)] {
        // The continuations capture the button's raw this, so they may run only while the flag
        // still exists and is true. The weak pointer does not keep the flag alive itself.
        if (auto live = alive.lock(); live && *live)
            then();
    });
}

// Called first by all four ways out, before they change anything, because the ad and the delay
// leave time for another press. Without it a second tap on NextChallenge would raise the level by
// two.
bool InGameButton::BeginSceneChange(const char* operation) {
    if (m_sceneChangeUnderway) {
        engine().log().Write(std::string(operation) + ": a scene change is already under way; ignored");
        return false;
    }
    m_sceneChangeUnderway = true;
    return true;
}

void InGameButton::StartSceneChange(int buildIndex) {
    if (buildIndex == challenge::kMainMenuScene)
        StartSequence("ReplaceSceneMainMenu", ReplaceSceneMainMenu());
    else
        StartSequence("ReplaceSceneIngame", ReplaceSceneIngame());
}

dk::Sequence InGameButton::ReplaceSceneIngame() {
    co_await dk::WaitSeconds{kSceneChangeDelay};
    hDataManager::getInstance()->bIsPopup = false;
    engine().LoadScene(challenge::kInGameScene);
}

dk::Sequence InGameButton::ReplaceSceneMainMenu() {
    co_await dk::WaitSeconds{kSceneChangeDelay};
    hDataManager::getInstance()->bIsPopup = false;
    engine().LoadScene(challenge::kMainMenuScene);
}

void InGameButton::ExitYes(bool isGetCoin) {
    if (!BeginSceneChange("ExitYes"))
        return;
    hDataManager& data = *hDataManager::getInstance();
    ClickSound();
    if (isGetCoin)
        CreditRunCoins();

    // The run is over: clear it.
    data.bIsPopup = false;
    data.iSaveScore = 0;
    SetShown(pausePanel, false);
    data.iStageKind = 0;
    data.iStageLevel = 0;
    data.fLeftTime = 0.0f;
    data.iPurposeScore = 0;
    data.bTimeCountStart = false;
    data.iGoalCount = 0;
    data.fRimSpeed = challenge::kFirstRimSpeed;
    // Saved before the ad, so that the credited coins do not depend on its callback.
    data.SaveData();

    PelvarManager* ads = PelvarManager::Instance();
    ads->BannerView(false);
    ads->MediumView(false);
    AfterInterstitial(data.iReviewCount >= kInterstitialPlays, [this] {
        hDataManager::getInstance()->bIsPopup = false;
        engine().time().timeScale = 1.0f;
        StartSceneChange(challenge::kMainMenuScene);
    });
}

// Unlike InGameResetReTry, this neither credits coins nor raises iReviewCount, so the interstitial
// check uses the count as it stands.
void InGameButton::PausePopupReTry() {
    if (!BeginSceneChange("PausePopupReTry"))
        return;
    hDataManager& data = *hDataManager::getInstance();
    ClickSound();
    StartRunAtLevelOne(data);
    data.iSaveScore = 0; // the run's coins are forfeited; nothing is saved
    // Left from the middle of play: the clock must not run on through the new level's opening.
    data.bTimeCountStart = false;
    SetShown(pausePanel, false);
    SetShown(pausePopup, false);
    SetShown(RealExitPopup, false);
    SetShown(RealRetryPopup, false);

    PelvarManager* ads = PelvarManager::Instance();
    ads->MediumView(false);
    ads->BannerView(true);
    AfterInterstitial(data.iReviewCount >= kInterstitialPlays, [this] {
        hDataManager::getInstance()->bIsPopup = false;
        engine().time().timeScale = 1.0f;
        StartSceneChange(challenge::kInGameScene);
    });
}

void InGameButton::InGameResetReTry() {
    if (!BeginSceneChange("InGameResetReTry"))
        return;
    hDataManager& data = *hDataManager::getInstance();
    ClickSound();
    data.iSaveScore = 0;
    data.bIsPopup = false;
    SetShown(pausePanel, false);
    SetShown(resultPanel, false);
    CreditRunCoins();
    StartRunAtLevelOne(data);
    AddSaturating(data.iReviewCount, 1);
    data.SaveData();
    engine().time().timeScale = 1.0f;
    // Counted first: a retry at 49 plays already shows the interstitial.
    AfterInterstitial(data.iReviewCount >= kInterstitialPlays, [this] {
        engine().time().timeScale = 1.0f;
        StartSceneChange(challenge::kInGameScene);
    });
}

// iGoalCount and the stage kind are left alone, so the goals add up over the levels until the run
// is credited or reset.
void InGameButton::NextChallenge() {
    if (!BeginSceneChange("NextChallenge"))
        return;
    hDataManager& data = *hDataManager::getInstance();
    ClickSound();
    data.bIsPopup = false;
    SetShown(pausePanel, false);
    SetShown(resultPanel, false);
    if (_score)
        data.iSaveScore = _score->Score; // the score goes on into the next level
    AddSaturating(data.iStageLevel, 1);
    // Past the end of the table LevelOf gives null: the time is then fixed and the target grows by
    // kLaterTargetStep, so iPurposeScore must still hold the previous level's target here.
    if (const challenge::LevelRow* level = challenge::LevelOf(data.iStageLevel)) {
        data.iPurposeScore = level->purposeScore;
        data.fLeftTime = level->leftTime;
    } else {
        data.fLeftTime = challenge::kLaterTime;
        AddSaturating(data.iPurposeScore, challenge::kLaterTargetStep);
    }
    // Worked out now but stored only in the continuation: RimScript reads fRimSpeed as it moves
    // the rim, so storing it here would change the motion while this scene is still up.
    const float nextRimSpeed = challenge::NextRimSpeed(data.fRimSpeed);
    engine().time().timeScale = 1.0f;

    // iStageLevel is already the new level: going from 3 to 4 or from 5 to 6 can show the ad,
    // going from 4 to 5 cannot.
    const bool evenFromFour = data.iStageLevel >= 4 && data.iStageLevel % 2 == 0;
    AfterInterstitial(data.iReviewCount >= kInterstitialPlays && evenFromFour, [this, nextRimSpeed] {
        engine().time().timeScale = 1.0f;
        hDataManager::getInstance()->fRimSpeed = nextRimSpeed;
        StartSceneChange(challenge::kInGameScene);
    });
}
