/*
 * Takes the waiting room from the opponent's reveal to the load of the versus scene. EveryFrame
 * polls the flag that hNetworkMessage raises once an opponent is known, and RevealOpponent
 * consumes it and fills in flag, picture and name. Against a computer opponent a timer then sends
 * the bridge the same start message that a host would send. StartMultiPlay and the end of the coin
 * flight both lead to the ChangeScene sequence, and IsStarting keeps it from being started twice.
 */
#include "versus/matchingOpp.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"
#include "versus/CoinTurnning.h"
#include "versus/MSG_KIND.h"
#include "versus/MultiWaitingPanel.h"
#include "versus/VersusPictures.h"
#include "versus/hNetworkMessage.h"

#include <string>

namespace {
constexpr const char* kStockPicture = "UI/etc/GoogleIcon/multi_matching_profile";
constexpr const char* kOppPictureFile = "/oppIcon.png";
constexpr const char* kCoinTemplate = "Prefabs/coinImg";
constexpr const char* kAIStartSequence = "AIStartGame";
constexpr const char* kChangeSceneSequence = "ChangeScene";
constexpr const char* kCoinSequence = "CreateCoin";

// Gives (0, 0) when the object is null or has no RectTransform, so an unset coin start is no
// error.
glm::vec2 AnchoredOf(const dk::GameObject* object) {
    const auto* rect = object ? object->GetComponent<dk::RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}
} // namespace

void matchingOpp::Created() {
    coinImg.clear();
    for (dk::GameObject* child : gameObject().Children())
        if (auto* coin = child->GetComponent<CoinTurnning>()) {
            // An inactive coin counts as free in FreeCoin, so the pool starts out hidden.
            coinImg.push_back(coin);
            child->SetActive(false);
        }
}

void matchingOpp::FirstFrame() {
    menu_ui::SetShown(cancelBt, true);
    coinBasicPosition = AnchoredOf(coinPos1);
    coinBasicPosition2 = AnchoredOf(coinPos2);
    coinCount = 0;
}

void matchingOpp::EveryFrame() {
    if (hDataManager::getInstance()->bIsOppNationRecv)
        RevealOpponent();
}

void matchingOpp::RevealOpponent() {
    hDataManager& data = *hDataManager::getInstance();
    // Cleared first, so that each report is revealed once and not again on every frame.
    data.bIsOppNationRecv = false;
    versus_ui::ShowFlag(oppNation, data.sOppNation);
    data.bOppIconLoad = false;
    menu_ui::SetShown(oppIcon, true);
    menu_ui::SetShown(SearchImg, false);
    // Must follow the showing of oppIcon: a picture that fails to load hides it again.
    ShowOpponentPicture(data.bIsAI);
    menu_ui::SetText(oppName, versus_ui::ShortName(data.sOppName, kNameChars));
    menu_ui::SetShown(oppName, true);
    menu_ui::SetShown(cancelBt, false);
    if (data.bIsAI) {
        // A second reveal restarts the wait instead of leaving two timers running.
        StopSequence(kAIStartSequence);
        StartSequence(kAIStartSequence, AIStartGame());
    }
}

void matchingOpp::ShowOpponentPicture(bool computer) {
    auto* image = oppIcon ? oppIcon->GetComponent<dk::Image>() : nullptr;
    if (computer) {
        // Range excludes its upper bound, so the suffix runs from 1 to kStockPictures.
        menu_ui::SetPicture(oppIcon,
                            kStockPicture + std::to_string(engine().random().Range(1, kStockPictures + 1)));
        return;
    }
    const versus_ui::PictureFile file =
        versus_ui::LoadPictureFile(engine().paths().persistentDataPath + kOppPictureFile);
    if (file.outcome != versus_ui::PictureFile::Outcome::Decoded) {
        menu_ui::SetShown(oppIcon, false); // the name and the flag still show
        return;
    }
    if (image)
        image->sprite = file.sprite;
}

dk::Sequence matchingOpp::AIStartGame() {
    co_await dk::WaitSeconds{kAIStartSeconds};
    // The text "no" keeps bIsAI set. The bridge takes the stake here, and ignores the message
    // unless a search is open, so a cancelled one starts nothing.
    hNetworkMessage::getInstance()->NativeMultiMsg(std::to_string(MSG_MULTISTART) + "|no");
}

void matchingOpp::StartMultiPlay() {
    if (IsStarting())
        return; // one confirmation loads the scene once
    if (auto* panel = gameObject().GetComponentInParent<MultiWaitingPanel>())
        panel->AbandonFallback();
    // The match is starting, so a computer start still waiting is dropped.
    StopSequence(kAIStartSequence);
    StartSequence(kChangeSceneSequence, ChangeScene());
}

// True from the start of the ChangeScene wait, before the scene load itself is requested.
bool matchingOpp::IsStarting() const {
    return IsSequenceRunning(kChangeSceneSequence);
}

dk::Sequence matchingOpp::ChangeScene() {
    co_await dk::WaitSeconds{kChangeSceneSeconds};
    engine().LoadScene(Scene_Multi);
}

// --- coin flight ---------------------------------------------------------------------------------

void matchingOpp::CreateCoin() {
    StartSequence(kCoinSequence, CoinPass());
}

dk::Sequence matchingOpp::CoinPass() {
    // Three times the current frame's duration: 0.05 s at 60 frames per second, 0.1 s at 30.
    co_await dk::WaitSeconds{0.05f * 60.0f * engine().time().deltaTime};
    coinCount += 1;
    LaunchCoin(coinBasicPosition, true);
    LaunchCoin(coinBasicPosition2, false);
    // Counted before the test, so a flight from zero makes kCoinPasses + 1 passes of two coins;
    // with a limit of 10 that is 11 passes.
    if (coinCount <= kCoinPasses)
        CreateCoin();
    else if (!IsStarting())
        StartSequence(kChangeSceneSequence, ChangeScene());
}

// Null when the template yields no object or one without CoinTurnning; LaunchCoin then skips that
// coin.
CoinTurnning* matchingOpp::FreeCoin() {
    for (CoinTurnning* coin : coinImg)
        if (!coin->gameObject().ActiveSelf())
            return coin;
    dk::GameObject* made = engine().Instantiate(kCoinTemplate, &gameObject());
    return made ? made->GetComponent<CoinTurnning>() : nullptr;
}

void matchingOpp::LaunchCoin(const glm::vec2& from, bool myCoin) {
    CoinTurnning* coin = FreeCoin();
    if (!coin)
        return;
    dk::Random& random = engine().random();
    const glm::vec2 offset{random.Range(-kCoinScatter, kCoinScatter),
                           random.Range(-kCoinScatter, kCoinScatter)};
    if (auto* rect = coin->gameObject().GetComponent<dk::RectTransform>())
        rect->SetAnchoredPosition(from + offset);
    coin->purposeImg = purposeImg;
    coin->IsMyCoin = myCoin;
    coin->bIsMove = true;
    coin->setInit();
    coin->SetEnabled(true);
    // Activation comes last: a pooled coin stays hidden until it is placed, and is then no longer
    // free for the pass's second launch.
    coin->gameObject().SetActive(true);
}
