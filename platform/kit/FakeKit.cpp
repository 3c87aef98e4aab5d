/*
 * Stands in for a kit without showing anything: requests are counted or recorded and their
 * callbacks held until CloseMoreGames, Accept, Refuse or AnswerRewardCode is called. Each of those
 * empties the slot before running the callback, so repeating it does nothing.
 */
#include "platform/kit/FakeKit.h"

#include <utility>

namespace dk {

// The one request answered at once instead of being held.
void FakeKit::InitMoreGames(const std::string& packageName, std::function<void()> onReady) {
    initPackages.push_back(packageName);
    if (onReady)
        onReady();
}

void FakeKit::ShowMoreGames(std::function<void()> onClosed) {
    ++moreGamesShown;
    onMoreClosed = std::move(onClosed);
}

void FakeKit::ShowAgreement(std::function<void()> accept, std::function<void()> refuse, int option,
                            const std::string& title) {
    ++agreementsShown;
    agreeOption = option;
    agreeTitle = title;
    onAccept = std::move(accept);
    onRefuse = std::move(refuse);
}

void FakeKit::RequestRewardCode(GameObject* canvas, const std::string& appNumber, const std::string& userCode,
                                std::function<void(const std::string&)> onResult) {
    rewardRequests.push_back({canvas, appNumber, userCode});
    // One slot only: a second request replaces the first one's callback, though both stay in
    // rewardRequests.
    onRewardResult = std::move(onResult);
}

void FakeKit::CloseMoreGames() {
    if (auto callback = std::exchange(onMoreClosed, {}))
        callback();
}

void FakeKit::Accept() {
    // Dropped before the accept callback runs; afterwards it could wipe the callback of an
    // agreement shown from inside it.
    onRefuse = {};
    if (auto callback = std::exchange(onAccept, {}))
        callback();
}

void FakeKit::Refuse() {
    onAccept = {};
    if (auto callback = std::exchange(onRefuse, {}))
        callback();
}

void FakeKit::AnswerRewardCode(const std::string& result) {
    if (auto callback = std::exchange(onRewardResult, {}))
        callback(result);
}

} // namespace dk
