/*
 * Two sequences take turns: each waits, shows its picture through ShowPicture and names the other
 * as next, and ShowPicture goes on through ChangeStart until the count is reached.
 */
#include "play/TimeOutBlink.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void TimeOutBlink::FirstFrame() {
    changeCount = 0;
    imageKind = 0;
}

void TimeOutBlink::ChangeStart() {
    if (imageKind == 1)
        StartSequence("ImageChange", ImageChange());
    else if (imageKind == 0)
        StartSequence("ImageChange2", ImageChange2());
}

dk::Sequence TimeOutBlink::ImageChange() {
    co_await dk::WaitSeconds{kSecondsPerPicture};
    ShowPicture(kPicture1, 0);
}

dk::Sequence TimeOutBlink::ImageChange2() {
    co_await dk::WaitSeconds{kSecondsPerPicture};
    ShowPicture(kPicture2, 1);
}

void TimeOutBlink::ShowPicture(const char* picture, int nextKind) {
    if (auto* image = gameObject().GetComponent<dk::Image>())
        image->SetSprite(picture);
    ++changeCount;
    imageKind = nextKind;
    // At or above, not equal: the count stays at 7, so another ChangeStart makes it 8 and ends
    // there.
    if (changeCount >= kChangesBeforeResult) {
        OpenResults();
        return;
    }
    ChangeStart();
}
