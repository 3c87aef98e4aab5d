#include "play/TimeView.h"

#include "play/DigitsFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "state/hDataManager.h"

void TimeView::FirstFrame() {
    _shown = false;
    ShowTime();
}

void TimeView::EveryFrame() { ShowTime(); }

void TimeView::ShowTime() {
    auto* text = gameObject().GetComponent<dk::Text>();
    if (!text)
        return;
    // Truncated toward zero: a clock standing a little below zero after the time-out shows "00".
    const auto seconds = static_cast<long long>(hDataManager::getInstance()->fLeftTime);
    if (_shown && seconds == _shownSeconds)
        return; // the string is only rebuilt when the second changes
    text->text = FormatDigits(seconds, 2);
    _shownSeconds = seconds;
    _shown = true;
}
