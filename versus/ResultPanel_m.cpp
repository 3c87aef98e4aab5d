/*
 * Records the finished match, then draws both sides of the result and picks the button to offer.
 * Created has to come first: it finds the score and updates the totals from which the win rate is
 * worked out. Fill runs from both Enabled and FirstFrame; it can be repeated because it only reads
 * those totals and because the exit message is guarded by a flag.
 */
#include "versus/ResultPanel_m.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "play/GoalInCheck.h"
#include "state/AddSaturating.h"
#include "state/hDataManager.h"
#include "versus/MSG_KIND.h"
#include "versus/MultiManager.h"
#include "versus/MultiPayout.h"
#include "versus/UpgradeIcons.h"
#include "versus/VersusPictures.h"
#include "versus/hNetworkMessage.h"

#include <string>

namespace {
constexpr const char* kWinBadge = "UI/2_result/result_multi_win";
constexpr const char* kScoreBadge = "UI/2_result/result_multi_score";

void SetBadge(dk::Image* badge, const char* picture) {
    if (!badge)
        return;
    badge->SetSprite(picture);
    // Called after the sprite is set, since the native size comes from the picture now on the
    // image.
    badge->SetNativeSize();
}
} // namespace

void ResultPanel_m::Created() {
    _score = engine().FindObjectOfType<GoalInCheck>();
    hDataManager& data = *hDataManager::getInstance();
    // Counted before Fill reads the totals, so the rate on the panel includes this match: 4 wins
    // in 9 become 5 in 10 after a win.
    AddSaturating(data.iMultiTotalCount, 1);
    if (PlayerScore() > data.iEnemyScore)
        AddSaturating(data.iMultiPlayWinCount, 1);
    data.SaveData();
}

void ResultPanel_m::Enabled() {
    Fill();
}

void ResultPanel_m::FirstFrame() {
    Fill();
}

// Without a GoalInCheck in the scene the player's score is taken as 0.
int ResultPanel_m::PlayerScore() const {
    return _score ? _score->Score : 0;
}

void ResultPanel_m::Fill() {
    FillMySide();
    FillOpponentSide();
    SetRetryFindBt();
    hDataManager::getInstance()->bIsPopup = true; // no ball is picked up under the panel
}

void ResultPanel_m::FillMySide() {
    const hDataManager& data = *hDataManager::getInstance();
    const int score = PlayerScore();
    menu_ui::SetText(myName, data.sMyName);
    menu_ui::SetText(myScore, std::to_string(score));
    // The comparison is strict, so at 20 to 20 the player gets the score badge, not the win badge.
    SetBadge(myScoreWin, score > data.iEnemyScore ? kWinBadge : kScoreBadge);
    menu_ui::SetText(
        myWinRate,
        std::to_string(versus_ui::WinRatePercent(data.iMultiPlayWinCount, data.iMultiTotalCount)) + "%");
}

void ResultPanel_m::FillOpponentSide() {
    const hDataManager& data = *hDataManager::getInstance();
    versus_ui::ShowFlag(oppNationFlag, data.sOppNation);
    menu_ui::SetText(oppName, data.sOppName);
    menu_ui::SetText(oppScore, std::to_string(data.iEnemyScore));
    versus_ui::ShowOpponentUpgradeIcons(data, oppBallUpIcon, oppSizeUpIcon, oppBonusUpIcon);

    // Without a row for the stage kind, a draw or a win leaves the coin text as it was, while a
    // loss still writes 0.
    const MultiStagePayout* row = MultiPayoutOf(data.iStageKind);
    switch (MultiOutcomeOf(PlayerScore(), data.iEnemyScore)) {
    case MultiOutcome::Loss:
        SetBadge(oppScoreWin, kWinBadge);
        menu_ui::SetText(GetCoinText, "0");
        menu_ui::SetText(getBonusText, "+0");
        break;
    case MultiOutcome::Draw:
        if (row)
            menu_ui::SetText(GetCoinText, std::string(row->drawLabel));
        menu_ui::SetText(getBonusText, "+0");
        break;
    case MultiOutcome::Win: {
        SetBadge(oppScoreWin, kScoreBadge);
        if (row)
            menu_ui::SetText(GetCoinText, std::string(MultiPrizeLabel(data.iStageKind, data.bIsEventTime)));
        // Level 0 wins no bonus; a level outside the table leaves the text as it was.
        const int32_t level = data.iBonusCoinUP;
        if (level == 0)
            menu_ui::SetText(getBonusText, "+0");
        else if (level >= 1 && level <= 5)
            menu_ui::SetText(getBonusText,
                             "+" + std::to_string(MultiPayFor(data.iStageKind, MultiOutcome::Win, level,
                                                              data.bIsEventTime)
                                                      .bonus)); // no grouping
        break;
    }
    }
    menu_ui::SetText(oppWinRate, std::to_string(data.iOppMultiWinRate) + "%");
}

void ResultPanel_m::SetRetryFindBt() {
    hDataManager& data = *hDataManager::getInstance();
    const MultiOutcome outcome = MultiOutcomeOf(PlayerScore(), data.iEnemyScore);
    // Tested before the opponent's state, so a player who cannot pay sends the exit message even
    // when the opponent is a computer or has already left.
    if (CannotPayRematch(outcome, data.iCoin, data.iStageKind)) {
        data.bRecvReMatch = false;
        data.bSendReMatch = false;
        SendExitOnce();
        ShowButtons(false);
        return;
    }
    const MultiManager* controller = engine().FindObjectOfType<MultiManager>();
    // Whether the opponent has left is known only through the MultiManager, so without one no
    // rematch is offered and the host is told of the exit.
    if (!controller) {
        SendExitOnce();
        ShowButtons(false);
        return;
    }
    // Nobody is there to answer a rematch, so both rematch flags are cleared, and no exit message
    // is sent from here.
    if (controller->_isOppExit || data.bIsAI) {
        data.bRecvReMatch = false;
        data.bSendReMatch = false;
        ShowButtons(false);
        return;
    }
    ShowButtons(true);
}

// The two buttons get opposite states in one place, so they are not offered together.
void ResultPanel_m::ShowButtons(bool rematch) {
    menu_ui::SetShown(FindBt, !rematch);
    menu_ui::SetShown(RetryBt, rematch);
}

// SetRetryFindBt can run several times for one panel: from Enabled, from FirstFrame and as a
// registered operation. Nothing clears the flag again, so the repeats send no second MSG_EXIT.
void ResultPanel_m::SendExitOnce() {
    if (m_exitSent)
        return;
    m_exitSent = true;
    hNetworkMessage::getInstance()->JniMessage(MSG_EXIT, 0, 0);
}
