#pragma once

// Behaviours of other screens that host callbacks poke. The bridge reaches each through the
// operation registry by type and operation name, so it acts only while such a behaviour is active
// (on screen) and needs no header of theirs. Each of those behaviours registers its operation under
// exactly the name given here.
namespace bridge_target {

struct Target {
    const char* type;
    const char* operation;
};

// NativeRewardResult: show the main menu's reward-code panel (rewardPanel).
inline constexpr Target kShowRewardPanel{"StageSelectManager", "ShowRewardPanel"};
// GoogleSignResult 1: refresh the stage buttons.
inline constexpr Target kButtonImageSet{"buttomImgChange", "ButtonImageSet"};
// OppNation, NativeMatchingFail (false), NativeMultiMsg 501 (true): the waiting panel's cancel button.
inline constexpr Target kActiveChange{"MultiWaitingPanel", "activeChange"};
// NativeMultiMsg 502: the match starts.
inline constexpr Target kStartMultiPlay{"matchingOpp", "StartMultiPlay"};
// NativeOppExit: the versus match controller's _isOppExit := true.
inline constexpr Target kSetOppExit{"MultiManager", "SetOppExit"};
// RecvMultiRematch after this player asked: pay out the finished match.
inline constexpr Target kGetBettingMoney{"MultiManager", "GetBettingMoney"};
// NativeOppExit on the result screen: the rematch button gives way to the new-opponent button.
inline constexpr Target kSetRetryFindBt{"ResultPanel_m", "SetRetryFindBt"};
// NativeOppExit during play: the computer goes on scoring for the opponent who left.
inline constexpr Target kStartAI{"EnemyScoreView_m", "StartAI"};
// RecvMultiRematch before this player asked: the rematch button's RecvRematch := true (it pulses).
inline constexpr Target kSetRecvRematch{"ReTryBt_m", "SetRecvRematch"};

} // namespace bridge_target
