#pragma once

#include "platform/kit/ServiceKit.h"

#include <functional>
#include <string>
#include <vector>

namespace dk {

// A kit for tests: it records every call and answers only when told to. Answers run on the thread that
// calls the control method.
class FakeKit : public ServiceKit {
public:
    bool moreViewOk = false;
    bool korean = false;

    void InitMoreGames(const std::string& packageName, std::function<void()> onReady) override;
    bool IsMoreViewOk() const override { return moreViewOk; }
    void ShowMoreGames(std::function<void()> onClosed) override;
    void ShowAgreement(std::function<void()> onAccept, std::function<void()> onRefuse, int option,
                       const std::string& title) override;
    void RequestRewardCode(GameObject* canvas, const std::string& appNumber, const std::string& userCode,
                           std::function<void(const std::string&)> onResult) override;
    bool IsKoreanLanguage() const override { return korean; }

    // --- what the game did ----------------------------------------------------------------------------
    std::vector<std::string> initPackages; // every InitMoreGames
    int moreGamesShown = 0;
    int agreementsShown = 0;
    int agreeOption = -1;
    std::string agreeTitle;
    struct RewardRequest {
        GameObject* canvas = nullptr;
        std::string appNumber;
        std::string userCode;
    };
    std::vector<RewardRequest> rewardRequests;

    // --- answers ---------------------------------------------------------------------------------------
    // Each runs the pending callback (if any) and forgets it.
    void CloseMoreGames();
    void Accept();
    void Refuse();
    void AnswerRewardCode(const std::string& result);
    // The raw callbacks, for tests that answer twice or both ways.
    std::function<void()> onMoreClosed, onAccept, onRefuse;
    std::function<void(const std::string&)> onRewardResult;
};

} // namespace dk
