/*
 * Fills the registry it is given with pairs of a type name and an operation name, each bound to a
 * member function. Code elsewhere can then call an operation by text, without including the class
 * that carries it out. The strings are separate from the C++ names, so renaming a method leaves
 * its entry as it was, while changing a string changes what callers must ask for.
 */
#include "play/ChallengeOperations.h"

#include "platform/engine/Operations.h"
#include "play/ContinueProgress.h"
#include "play/InGameButton.h"
#include "play/RewardADBt.h"
#include "play/ScoreBoard.h"
#include "play/TimeOutImg.h"

void RegisterChallengeOperations(dk::OperationRegistry& registry) {
    using B = InGameButton;
    // The template argument fixes the class whose method runs, while the first string is the name
    // callers use for it; both must point to the same class.
    registry.Add<B>("InGameButton", "ClickPause", &B::ClickPause);
    registry.Add<B>("InGameButton", "PauseExitClick", &B::PauseExitClick);
    registry.Add<B>("InGameButton", "PauseRetryClick", &B::PauseRetryClick);
    registry.Add<B>("InGameButton", "ExitNo", &B::ExitNo);
    registry.Add<B>("InGameButton", "ExitYes", &B::ExitYes);
    registry.Add<B>("InGameButton", "PausePopupReTry", &B::PausePopupReTry);
    registry.Add<B>("InGameButton", "InGameResetReTry", &B::InGameResetReTry);
    registry.Add<B>("InGameButton", "NextChallenge", &B::NextChallenge);
    registry.Add<B>("InGameButton", "ResultSet", &B::ResultSet);
    registry.Add<B>("InGameButton", "ShareButton", &B::ShareButton);
    registry.Add<B>("InGameButton", "SoundOnOffBt", &B::SoundOnOffBt);
    registry.Add<B>("InGameButton", "onResumeCheck", &B::onResumeCheck);
    registry.Add<B>("InGameButton", "ResultDiaContinue", &B::ResultDiaContinue);
    registry.Add<B>("InGameButton", "BuyDiamond", &B::BuyDiamond);
    registry.Add<B>("InGameButton", "BuyPopupClose", &B::BuyPopupClose);
    registry.Add<B>("InGameButton", "DiaLackPopupYes", &B::DiaLackPopupYes);
    registry.Add<B>("InGameButton", "DiaLackPopupNo", &B::DiaLackPopupNo);
    registry.Add<B>("InGameButton", "ContinueProgressEnd", &B::ContinueProgressEnd);

    registry.Add<ScoreBoard>("ScoreBoard", "ChangeCenterImage", &ScoreBoard::ChangeCenterImage);
    registry.Add<ScoreBoard>("ScoreBoard", "StopImageReturn", &ScoreBoard::StopImageReturn);
    // The one entry whose operation name differs from its method: callers ask for "ShowGoalImage"
    // and reach ShowGoalImageKind.
    registry.Add<ScoreBoard>("ScoreBoard", "ShowGoalImage", &ScoreBoard::ShowGoalImageKind);
    registry.Add<ScoreBoard>("ScoreBoard", "ShowTimeOver", &ScoreBoard::ShowTimeOver);

    registry.Add<TimeOutImg>("TimeOutImg", "ChangeStart", &TimeOutImg::ChangeStart);
    registry.Add<ContinueProgress>("ContinueProgress", "ContinueCloseBt", &ContinueProgress::ContinueCloseBt);
    registry.Add<RewardADBt>("RewardADBt", "ShowRewardAD", &RewardADBt::ShowRewardAD);
}
