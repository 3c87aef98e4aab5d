#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Button;
class GameObject;
} // namespace dk

// The stage buttons of the menu. Each sits on an object with an image and, on it or a parent, a
// button; each refreshes itself from the game state (ImageSetting) every time it is enabled.

// Stage 1, open from the start: shows its best score.
class Stage_one_highScore : public dk::Behaviour {
public:
    dk::GameObject* BestScore = nullptr; // text object
    dk::GameObject* StageNumText = nullptr;

    void Enabled() override;
    void ImageSetting();
};

// Stages 2..6: the best score once bought, the price while it is the next to buy, and no reaction
// while it is further away. Stage 2 keeps the scene's look until it is bought.
class LockedStageButton : public dk::Behaviour {
public:
    dk::GameObject* bestScore = nullptr; // text object
    dk::GameObject* openPrice = nullptr; // the price label
    dk::GameObject* StageNumText = nullptr;

    void Enabled() override;
    void ImageSetting();

    int StageKind() const { return m_stageKind; }
    // The button component on this object or its nearest parent, or null.
    dk::Button* StageButton() const;

protected:
    explicit LockedStageButton(int stageKind) : m_stageKind(stageKind) {}

private:
    void ShowBestScore(int score);
    int m_stageKind;
};

class Stage_two_highScore : public LockedStageButton {
public:
    Stage_two_highScore() : LockedStageButton(2) {}
};
class Stage_three_highScore : public LockedStageButton {
public:
    Stage_three_highScore() : LockedStageButton(3) {}
};
class Stage_four_highScore : public LockedStageButton {
public:
    Stage_four_highScore() : LockedStageButton(4) {}
};
class Stage_five_highScore : public LockedStageButton {
public:
    Stage_five_highScore() : LockedStageButton(5) {}
};
class Stage_six_highScore : public LockedStageButton {
public:
    Stage_six_highScore() : LockedStageButton(6) {}
};
