/*
 * Builds the consent screen in code and wires it to two behaviours. GdprScene receives the
 * decisions (agree, disagree, view the details), while GdprPopup handles turning to the second
 * page and closing. Both must exist before the buttons, which take their target when they are
 * created, whereas the pointers back to the pages, spinner and close button can only be set once
 * those objects are made. The builder runs through the function registered for Scene_Gdpr.
 */
#include "scenes/Scene_Gdpr.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/UiLayout.h"
#include "services/GdprPopup.h"
#include "services/GdprScene.h"
#include "services/SCENENUM.h"
#include "services/UISafearea.h"

namespace scenes {

namespace {

using namespace ui_layout;

constexpr glm::vec4 kLink = dk::Color32(140, 190, 255);
constexpr glm::vec4 kButtonBlue = dk::Color32(48, 120, 220);

constexpr const char* kTitle = "Your privacy";
constexpr const char* kFirstPageText =
    "We and our partners use data from this device, such as its advertising identifier, to show ads "
    "that suit you and to measure how they do.\n\nDo you agree?";
constexpr const char* kSecondPageText =
    "Without your agreement the game cannot show its ads, and it closes.\n\n"
    "The detail page tells you which data we use and why.";

// A button drawn as a caption: a plain rectangle with a label.
dk::Button* CaptionButton(dk::GameObject* parent, const std::string& name, const std::string& caption,
                          const dk::UiRectLayout& layout, const glm::vec4& colour, dk::Behaviour* target,
                          const std::string& operation) {
    // No picture is given, so the image's colour alone makes the button's face. A colour with zero
    // alpha leaves just the caption visible, which is how the detail link is drawn.
    dk::Button* button = Bound(parent, name, "", layout, target, operation);
    button->gameObject().GetComponent<dk::Image>()->color = colour;
    Label(&button->gameObject(), name + "Text", caption, 30, Stretched());
    return button;
}

// One page of the popup: its text and a detail link; the buttons are added by the caller.
dk::GameObject* Page(dk::GameObject* popup, const std::string& name, const std::string& text, int index,
                     GdprScene* scene) {
    // The page stretches over the whole popup, so both pages use the same coordinates and their
    // buttons fall in the same places.
    dk::GameObject* page = &dk::CreateRect(popup, name, Stretched())->gameObject();
    dk::Text* body = Label(page, name + "Text", text, 30, At({0.0f, -70.0f}, {540.0f, 300.0f}));
    body->alignment = dk::TextAnchor::UpperLeft;
    // The index only keeps the object names apart: page 1 gets "GdprDetailBt" and page 2
    // "GdprDetailBt2". Both call the same operation.
    dk::Button* detail =
        CaptionButton(page, "GdprDetailBt" + std::string(index == 1 ? "" : "2"), "Read the details",
                      At({0.0f, -265.0f}, {360.0f, 60.0f}), dk::Color32(0, 0, 0, 0), scene, "viewDetail");
    // CaptionButton leaves its label in the default colour, so the link colour is set afterwards
    // on the one text below the button.
    detail->gameObject().GetComponentInChildren<dk::Text>()->color = kLink;
    return page;
}

} // namespace

void BuildSceneGdpr(dk::Engine& engine) {
    dk::Canvas* canvas = dk::CreateCanvas(engine, "Canvas");
    dk::GameObject* root = &canvas->gameObject();
    root->AddComponent<UISafearea>();
    dk::CreateImage(root, "GdprBackground", "UI/intro/bg", Stretched());
    // Created before the popup, so the popup, also centred and much larger, covers it while shown.
    dk::GameObject* spinner =
        &dk::CreateImage(root, "LoadingImg", "UI/intro/logo", At({0.0f, 0.0f}, {180.0f, 180.0f}))
             ->gameObject();

    // The scene's behaviour comes first so the buttons can name it; its fields are wired below.
    GdprScene* scene = engine.CreateObject("GdprScene")->AddComponent<GdprScene>();

    dk::GameObject* popupObject =
        &dk::CreateImage(root, "GdprPopup", "UI/etc/gdpr_panel", At({0.0f, 0.0f}, {640.0f, 900.0f}))
             ->gameObject();
    GdprPopup* popup = popupObject->AddComponent<GdprPopup>();
    Label(popupObject, "GdprTitle", kTitle, 40, At({0.0f, 395.0f}, {560.0f, 60.0f}))->fontStyle =
        dk::Text::FontStyle::Bold;

    dk::GameObject* first = Page(popupObject, "FirstPage", kFirstPageText, 1, scene);
    Bound(first, "GdprAgreeBt", "UI/etc/bt_yes", At({-130.0f, -350.0f}, {220.0f, 100.0f}), scene, "setAgree");
    // This is the one page button aimed at the popup instead of the scene: it turns the page and
    // decides nothing.
    CaptionButton(first, "GdprNextBt", "MORE", At({130.0f, -350.0f}, {220.0f, 100.0f}), kButtonBlue, popup,
                  "viewSeconePage");

    dk::GameObject* second = Page(popupObject, "SecondPage", kSecondPageText, 2, scene);
    Bound(second, "GdprAgreeBt2", "UI/etc/bt_yes", At({-130.0f, -350.0f}, {220.0f, 100.0f}), scene,
          "setAgree");
    Bound(second, "GdprDisagreeBt", "UI/etc/bt_no", At({130.0f, -350.0f}, {220.0f, 100.0f}), scene,
          "setDisagree");

    // A child of the popup and not of a page, so it stays when the pages change; made last, it
    // draws above both. Its centre at 280 plus half of 84 reaches 322, just over the panel's edge
    // at 320.
    dk::Button* close = Bound(popupObject, "GdprCloseBt", "UI/etc/bt_close",
                              At({280.0f, 410.0f}, {84.0f, 84.0f}), popup, "closePopup");

    // Nothing is deactivated in this builder, so both pages, the popup and the close button are
    // still active when it returns.
    popup->_firstPage = first;
    popup->_secondPage = second;
    scene->_loadingImg = spinner;
    scene->_gdprPopup = popupObject;
    scene->_closeBt = &close->gameObject();
}

void RegisterSceneGdpr(dk::Engine& engine) {
    engine.RegisterScene(Scene_Gdpr, BuildSceneGdpr);
}

} // namespace scenes
