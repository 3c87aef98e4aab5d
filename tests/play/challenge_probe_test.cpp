/*
 * Plays one level until its clock starts, then on to its result, and prints the state of the
 * result screen and the engine log for reading, asserting nothing itself.
 */
#include "tests/play/challenge_fixture.h"
using namespace challengetest;
TEST(ChallengeProbe, Runs) {
    Level level;
    int frames = 0;
    // Counts evaluations of the condition, including the one that succeeds, so it can differ from
    // the frames elapsed.
    level.FramesUntil([&]{ ++frames; return level.Data().bTimeCountStart; }, 600);
    printf("clock after %d frames\n", frames);
    level.PlayToResult();
    printf("fail=%d success=%d continue=%d scale=%f left=%f\n", level.Shown("failResult"), level.Shown("successResult"), level.Shown("continueObj"), level.TimeScale(), level.Data().fLeftTime);
    // Any temporary string here lives until printf returns, which keeps its c_str() pointer valid.
    printf("center=%s timeout=%s\n", level.PictureOf("CenterInfo").c_str(), level.PictureOf("_TimeOutImage").c_str());
    printf("price=%s score=%s best=%s coin=%s bonus=%s next=%s\n", level.TextOf("ContinuePrice").c_str(), level.TextOf("FailScoreText").c_str(), level.TextOf("FailBestText").c_str(), level.TextOf("FailCoinText").c_str(), level.TextOf("FailBonusText").c_str(), level.TextOf("FailTargetText").c_str());
    for (auto& l : level.engine->log().Lines()) printf("log: %s\n", l.c_str());
}
