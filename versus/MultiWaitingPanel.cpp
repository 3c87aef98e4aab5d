#include "versus/MultiWaitingPanel.h"

#include "platform/engine/GameObject.h"
#include "versus/hNetworkMessage.h"

namespace {
constexpr const char* kFallbackSequence = "AIStartGame";
}

void MultiWaitingPanel::Enabled() {
    hNetworkMessage::getInstance()->BeginMultiSearch(); // a new search may take its stake again
    // A new search can be called off, even if an opponent report for a cancelled one hid the button.
    activeChange(true);
}

void MultiWaitingPanel::activeChange(bool bActive) {
    if (_cancelBt)
        _cancelBt->SetActive(bActive);
}

void MultiWaitingPanel::AIModeMulti() {
    StopSequence(kFallbackSequence); // a second arming starts the wait afresh instead of adding one
    StartSequence(kFallbackSequence, AIStartGame());
}

void MultiWaitingPanel::AbandonFallback() {
    StopSequence(kFallbackSequence);
}

dk::Sequence MultiWaitingPanel::AIStartGame() {
    co_await dk::WaitSeconds{kFallbackSeconds};
    hNetworkMessage::getInstance()->NativeMatchingFail("");
}
