/*
 * Refreshes the stage buttons by calling ImageSetting on each, skipping unset objects and those
 * without the component.
 */
#include "menu/buttomImgChange.h"

#include "menu/Stage_highScore.h"
#include "platform/engine/GameObject.h"

void buttomImgChange::Enabled() {
    ButtonImageSet();
}

void buttomImgChange::ButtonImageSet() {
    if (stageOneButton)
        if (auto* one = stageOneButton->GetComponent<Stage_one_highScore>())
            one->ImageSetting();
    // Stages 2 to 6 share the base LockedStageButton, so one lookup type serves them.
    for (dk::GameObject* object :
         {stageTwoButton, stageThreeButton, stageFourButton, stageFiveButton, stageSixButton})
        if (object)
            if (auto* button = object->GetComponent<LockedStageButton>())
                button->ImageSetting();
}
