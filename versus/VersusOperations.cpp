/*
 * Makes the versus methods callable by name: each entry ties a class name and an operation name to
 * a member function. The strings are independent of the C++ identifiers, so renaming a method
 * leaves its operation name as it was, and changing a string breaks whoever looks the operation up
 * by it.
 */
#include "versus/VersusOperations.h"

#include "platform/engine/Operations.h"
#include "versus/CoinTurnning.h"
#include "versus/EnemyScoreView_m.h"
#include "versus/MultiManager.h"
#include "versus/MultiWaitingPanel.h"
#include "versus/MultiWaitingRewardText.h"
#include "versus/MultiWaitingRoom.h"
#include "versus/PlayerNameField.h"
#include "versus/ReTryBt_m.h"
#include "versus/ResultPanel_m.h"
#include "versus/RimMove_m.h"
#include "versus/ScoreBoard_m.h"
#include "versus/SearchMove.h"
#include "versus/TimeOutImg_m.h"
#include "versus/matchingOpp.h"

void RegisterVersusOperations(dk::OperationRegistry& registry) {
    // The stage-select operations are added by a function of their own, so this single call
    // registers them together with those below.
    RegisterStageSelectVersusOperations(registry);

    // Waiting room.
    registry.Add<MultiWaitingPanel>("MultiWaitingPanel", "activeChange", &MultiWaitingPanel::activeChange);
    registry.Add<MultiWaitingPanel>("MultiWaitingPanel", "AIModeMulti", &MultiWaitingPanel::AIModeMulti);
    registry.Add<matchingOpp>("matchingOpp", "StartMultiPlay", &matchingOpp::StartMultiPlay);
    registry.Add<matchingOpp>("matchingOpp", "CreateCoin", &matchingOpp::CreateCoin);
    registry.Add<MultiWaitingRewardText>("MultiWaitingRewardText", "TextSet",
                                         &MultiWaitingRewardText::TextSet);
    registry.Add<MultiWaitingRoom>("MultiWaitingRoom", "MyIdChange", &MultiWaitingRoom::MyIdChange);
    registry.Add<MultiWaitingRoom>("MultiWaitingRoom", "MyNationChange", &MultiWaitingRoom::MyNationChange);
    registry.Add<SearchMove>("SearchMove", "SearchingEnd", &SearchMove::SearchingEnd);
    registry.Add<CoinTurnning>("CoinTurnning", "setInit", &CoinTurnning::setInit);
    registry.Add<PlayerNameField>("PlayerNameField", "OpenNameField", &PlayerNameField::OpenNameField);
    // PlayerNameField::Created also connects the field's submit event to this method, so the
    // button and the Enter key take the same path.
    registry.Add<PlayerNameField>("PlayerNameField", "SubmitName", &PlayerNameField::SubmitName);
    // Arguments differ between operations: this one takes a string, SearchingEnd a bool and
    // ScoreBoardGoal_Multi an int. A changed parameter therefore affects the callers of the name
    // as well.
    registry.Add<PlayerNameField>("PlayerNameField", "SetPlayerName", &PlayerNameField::SetPlayerName);

    // Match.
    using M = MultiManager;
    // TimeOutImg_m::OpenResults calls the same method directly, so a change to ResultSet affects
    // both ways in.
    registry.Add<M>("MultiManager", "ResultSet", &M::ResultSet);
    registry.Add<M>("MultiManager", "pauseGiveUp", &M::pauseGiveUp);
    registry.Add<M>("MultiManager", "SetOppExit", &M::SetOppExit);
    registry.Add<M>("MultiManager", "GetBettingMoney", &M::GetBettingMoney);
    registry.Add<M>("MultiManager", "ResultExitBt", &M::ResultExitBt);
    registry.Add<M>("MultiManager", "ResultFindBt", &M::ResultFindBt);
    registry.Add<M>("MultiManager", "ResultRetryBt", &M::ResultRetryBt);
    registry.Add<EnemyScoreView_m>("EnemyScoreView_m", "NativeAddScore", &EnemyScoreView_m::NativeAddScore);
    registry.Add<EnemyScoreView_m>("EnemyScoreView_m", "StartAI", &EnemyScoreView_m::StartAI);
    // Called by itself this fades to whatever sprite _CenterPointImg holds; ScoreBoardGoal_Multi
    // chooses the sprite first and then calls it.
    registry.Add<ScoreBoard_m>("ScoreBoard_m", "ChangeCenterImage", &ScoreBoard_m::ChangeCenterImage);
    registry.Add<ScoreBoard_m>("ScoreBoard_m", "StopImageReturn", &ScoreBoard_m::StopImageReturn);
    registry.Add<ScoreBoard_m>("ScoreBoard_m", "ScoreBoardGoal_Multi", &ScoreBoard_m::ScoreBoardGoal_Multi);
    // ChangeStart is inherited from TimeOutBlink; the entry offers it under the derived class's
    // name.
    registry.Add<TimeOutImg_m>("TimeOutImg_m", "ChangeStart", &TimeOutImg_m::ChangeStart);
    // Found by name from the shared ball: it plays the rim object's sound on a rim hit.
    registry.AddType<RimMove_m>("RimMove_m");

    // Result.
    registry.Add<ResultPanel_m>("ResultPanel_m", "SetRetryFindBt", &ResultPanel_m::SetRetryFindBt);
    // This only sets a flag, so the pulse is started by the button's next EveryFrame and not
    // within the call.
    registry.Add<ReTryBt_m>("ReTryBt_m", "SetRecvRematch", &ReTryBt_m::SetRecvRematch);
}
