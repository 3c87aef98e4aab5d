#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class GameObject;
class RectTransform;
} // namespace dk

// A side menu that slides in from the edge of the screen and out again, by its horizontal anchored
// position. A slide cannot be interrupted: SlideAppear and SlideDisAppear are ignored while one runs.
// Speeds are canvas units per second; each slide ends at a fixed position.
class SideSlide : public dk::Behaviour {
public:
    dk::RectTransform* _transform = nullptr; // its rectangle
    int state = 0;                           // 0 resting; otherwise the direction of the running slide
    bool isMove = false;                     // a slide is under way
    dk::GameObject* SlideGoogleBt = nullptr; // shown while the menu is in
    float winSizeX = 0.0f;

    void EveryFrame() override;

    // Slide in: shows SlideGoogleBt.
    void SlideAppear();
    // Slide out: hides SlideGoogleBt; at the end the menu's panel is hidden.
    void SlideDisAppear();

protected:
    struct Slide {
        int state;   // the value of `state` while it runs
        float speed; // canvas units per second, signed
    };
    virtual Slide SlideIn() const = 0;
    virtual Slide SlideOut() const = 0;
    virtual bool SlideInDone(float x) const = 0;
    virtual float SlideInEnd() const = 0;
    virtual bool SlideOutDone(float x) const = 0;
    virtual float SlideOutEnd() const = 0;
    virtual dk::GameObject* SlidOutPanel() const = 0;
    virtual void Appearing() {}

    float X() const;
    void MoveBy(float dx);
    float HalfSpriteWidth() const; // half the width of the picture of the image on its own object

private:
    bool m_slidingIn = false;
};

// The left side menu.
class GoogleSlide : public SideSlide {
public:
    dk::GameObject* googleObjects = nullptr; // hidden when it has slid out

    // Takes the screen width, moves out of sight and slides in.
    void FirstFrame() override;

protected:
    Slide SlideIn() const override { return {1, 1800.0f}; }
    Slide SlideOut() const override { return {-1, -3000.0f}; }
    bool SlideInDone(float x) const override { return x >= HalfSpriteWidth() + 50.0f; }
    float SlideInEnd() const override;
    bool SlideOutDone(float x) const override { return x <= -0.34f * winSizeX; }
    float SlideOutEnd() const override { return -0.34f * winSizeX; }
    dk::GameObject* SlidOutPanel() const override { return googleObjects; }
};

// The right side menu.
class OptionSlide : public SideSlide {
public:
    dk::GameObject* googleObject = nullptr; // hidden when it has slid out
    dk::GameObject* SlideYoutubeBt = nullptr;
    dk::GameObject* SlideFacebookBt = nullptr;
    dk::GameObject* SlideGdprBt = nullptr; // the consent button, only in the consent region

    // Takes its width scale and writes the build version into its child "versionText".
    void Created() override;
    // Moves out of sight and slides in.
    void FirstFrame() override;

protected:
    Slide SlideIn() const override { return {-1, -1800.0f}; }
    Slide SlideOut() const override { return {1, 3000.0f}; }
    bool SlideInDone(float x) const override { return x <= -HalfSpriteWidth(); }
    float SlideInEnd() const override { return -HalfSpriteWidth(); }
    bool SlideOutDone(float x) const override { return x >= HalfSpriteWidth(); }
    float SlideOutEnd() const override { return HalfSpriteWidth(); }
    dk::GameObject* SlidOutPanel() const override { return googleObject; }
    // The social button of this visit and the consent button.
    void Appearing() override;
};
