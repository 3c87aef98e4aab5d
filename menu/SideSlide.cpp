/*
 * Moves a side menu a step per frame by changing its horizontal anchored position. SlideAppear and
 * SlideDisAppear record the direction and raise isMove; EveryFrame then does the moving, with the
 * speed and end tests of the concrete menu, and clears isMove on arrival. Each menu's first frame
 * shifts it aside and starts a slide in.
 */
#include "menu/SideSlide.h"

#include "menu/MenuUi.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/KessaManager.h"
#include "state/hDataManager.h"

using menu_ui::SetShown;

void SideSlide::SlideAppear() {
    if (isMove)
        return;
    isMove = true;
    m_slidingIn = true;
    state = SlideIn().state;
    SetShown(SlideGoogleBt, true);
    Appearing();
}

void SideSlide::SlideDisAppear() {
    if (isMove)
        return;
    isMove = true;
    m_slidingIn = false;
    state = SlideOut().state;
    SetShown(SlideGoogleBt, false);
}

void SideSlide::EveryFrame() {
    if (!isMove || !_transform)
        return;
    const Slide slide = m_slidingIn ? SlideIn() : SlideOut();
    MoveBy(slide.speed * engine().time().deltaTime);
    const float x = X();
    if (m_slidingIn ? !SlideInDone(x) : !SlideOutDone(x))
        return;
    glm::vec2 position = _transform->AnchoredPosition();
    // A step can overshoot: at 1800 units per second a 0.02 s frame covers 36 units. Setting the
    // exact end keeps the error from building up over repeated slides.
    position.x = m_slidingIn ? SlideInEnd() : SlideOutEnd(); // the vertical position stays
    _transform->SetAnchoredPosition(position);
    state = 0;
    isMove = false;
    // Hidden only on arrival, as hiding the panel at the start would make the slide out invisible.
    if (!m_slidingIn)
        SetShown(SlidOutPanel(), false);
}

float SideSlide::X() const {
    return _transform ? _transform->AnchoredPosition().x : 0.0f;
}

void SideSlide::MoveBy(float dx) {
    if (!_transform)
        return;
    glm::vec2 position = _transform->AnchoredPosition();
    position.x += dx;
    _transform->SetAnchoredPosition(position);
}

// Gives 0 without an image or sprite.
float SideSlide::HalfSpriteWidth() const {
    const dk::Image* image = gameObject().GetComponent<dk::Image>();
    return image && image->sprite ? static_cast<float>(image->sprite->width) * 0.5f : 0.0f;
}

void GoogleSlide::FirstFrame() {
    winSizeX = static_cast<float>(engine().screen().width);
    // winSizeX must be set first, because this shift and SlideOutEnd both scale by it: a width of
    // 720 gives -244.8.
    MoveBy(-0.34f * winSizeX);
    SlideAppear();
}

float GoogleSlide::SlideInEnd() const {
    return (_transform ? _transform->Size().x * 0.5f : 0.0f) + 50.0f;
}

void OptionSlide::Created() {
    const int screenWidth = engine().screen().width;
    // The scale shrinks as the screen widens: 720 pixels give 720, 1440 give 360. A width of 0 or
    // less falls back to 720 and avoids the division.
    winSizeX = screenWidth > 0 ? 720.0f / static_cast<float>(screenWidth) * 720.0f : 720.0f;
    menu_ui::SetText(gameObject().FindChild("versionText"), "v " + engine().app().version);
}

void OptionSlide::FirstFrame() {
    // Uses the winSizeX that Created has set.
    MoveBy(0.34f * winSizeX);
    SlideAppear();
}

// Runs at the start of each accepted slide in, so the buttons follow the flags as they are then.
void OptionSlide::Appearing() {
    const bool youtube = hDataManager::getInstance()->bIsYoutube;
    SetShown(SlideYoutubeBt, youtube);
    SetShown(SlideFacebookBt, !youtube);
    SetShown(SlideGdprBt, KessaManager::Instance()->isEU);
}
