#include "versus/TimeOutImg_m.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "play/TimeOutImg.h"
#include "versus/MultiManager.h"

void TimeOutImg_m::FirstFrame() {
    changeCount = 0;
    imageKind = 0;
}

void TimeOutImg_m::ChangeStart() {
    if (imageKind == 0)
        StartSequence("ImageChange2", ImageChange2());
    else if (imageKind == 1)
        StartSequence("ImageChange", ImageChange());
}

dk::Sequence TimeOutImg_m::ImageChange() {
    co_await dk::WaitSeconds{engine().time().deltaTime * kFramesPerPicture};
    ShowPicture(TimeOutImg::kPicture1, 0);
}

dk::Sequence TimeOutImg_m::ImageChange2() {
    co_await dk::WaitSeconds{engine().time().deltaTime * kFramesPerPicture};
    ShowPicture(TimeOutImg::kPicture2, 1);
}

void TimeOutImg_m::ShowPicture(const char* picture, int nextKind) {
    if (auto* image = gameObject().GetComponent<dk::Image>())
        image->SetSprite(picture);
    ++changeCount;
    imageKind = nextKind;
    if (changeCount >= kChangesBeforeResult) {
        if (auto* controller = engine().FindObjectOfType<MultiManager>())
            controller->ResultSet();
        return;
    }
    ChangeStart();
}
