#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

#include <glm/glm.hpp>
#include <vector>

namespace dk {
class GameObject;
class Image;
} // namespace dk
class CoinTurnning;

// The opponent half of the waiting panel. It reveals the opponent once the host (or the computer
// fallback) has reported one, starts a computer match a second after a computer opponent is shown,
// and loads the versus scene about a second after the match is confirmed.
class matchingOpp : public dk::Behaviour {
public:
    static constexpr float kAIStartSeconds = 1.0f;     // scaled time from the reveal to a computer match
    static constexpr float kChangeSceneSeconds = 1.0f; // scaled, from the confirmation to the load
    static constexpr int kStockPictures = 9;           // "..._profile1" .. "..._profile9"
    static constexpr size_t kNameChars = 6;            // longer names are cut and end in "..."
    static constexpr float kCoinScatter = 80.0f;       // canvas units either way around a start point
    static constexpr int kCoinPasses = 20;             // the flight repeats while coinCount <= this

    dk::Image* oppNation = nullptr;      // the opponent's flag
    dk::GameObject* oppIcon = nullptr;   // the opponent's picture (an image)
    dk::GameObject* SearchImg = nullptr; // the search animation
    dk::GameObject* oppName = nullptr;   // the opponent's name (a text)
    dk::GameObject* cancelBt = nullptr;
    dk::GameObject* coinPos1 = nullptr;   // start of the player's coins
    dk::GameObject* coinPos2 = nullptr;   // start of the opponent's coins
    dk::GameObject* purposeImg = nullptr; // where the coins fly
    glm::vec2 coinBasicPosition{0.0f};
    glm::vec2 coinBasicPosition2{0.0f};
    int coinCount = 0;
    std::vector<CoinTurnning*> coinImg; // the coin pictures below this object

    void Created() override;
    void FirstFrame() override;
    // The opponent reveal, once bIsOppNationRecv is set.
    void EveryFrame() override;

    // The match is confirmed: the versus scene loads after ChangeScene's wait. The fallback and a
    // pending computer start are abandoned first, so that neither can start a second match.
    void StartMultiPlay();
    // The coin flight, one pass after another (the game itself does not start it).
    void CreateCoin();

    // The match is confirmed and the versus scene is about to load.
    bool IsStarting() const;

private:
    void RevealOpponent();
    void ShowOpponentPicture(bool computer);
    void LaunchCoin(const glm::vec2& from, bool myCoin);
    CoinTurnning* FreeCoin();

    dk::Sequence AIStartGame();
    dk::Sequence ChangeScene();
    dk::Sequence CoinPass();
};
