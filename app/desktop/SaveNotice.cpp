/*
 * Tells the player about saving trouble in a box built from the game's own UI, and shows startup
 * errors in a system box. Update runs once a frame: it first refits a box that is open, then
 * decides whether one is due. A box needs the main menu as the active scene and a record whose
 * save health asks for a notice.
 */
#include "app/desktop/SaveNotice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/SCENENUM.h"
#include "state/hDataManager.h"

#include <SDL.h>

namespace app {

namespace {
constexpr int kAboveEverything = 1000; // sort order of the box's canvas
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kPanel{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kInk{0.11f, 0.14f, 0.25f, 1.0f};
constexpr const char* kBoxName = "SaveNotice";

// The box fits the screen whatever its shape: the canvas follows the width on screens narrower than
// the reference and the height on wider ones.
void FitToScreen(dk::Engine& engine, dk::CanvasScaler& scaler) {
    // Both sides are cast first because integer division would turn 450 / 800 into 0 instead of
    // 0.5625.
    const float screenAspect =
        static_cast<float>(engine.screen().width) / static_cast<float>(engine.screen().height);
    scaler.matchWidthOrHeight =
        screenAspect > scaler.referenceResolution.x / scaler.referenceResolution.y ? 1.0f : 0.0f;
}

} // namespace

void SaveNotice::Update(dk::Engine& engine) {
    if (m_open) {
        // The box is looked up by name each frame because its OK button destroys it; a stored
        // pointer could outlive the object.
        dk::GameObject* box = engine.Find(kBoxName);
        m_open = box != nullptr;
        if (box)
            FitToScreen(engine, *box->GetComponent<dk::CanvasScaler>());
    }
    // Trouble that arises elsewhere is not lost: m_shown stays false until the main menu is next
    // active.
    if (m_shown || engine.ActiveScene() != Scene_MainMenu)
        return;
    const hDataManager* record = engine.RegisteredSingleton<hDataManager>();
    if (!record || !record->saveHealth().NeedsNotice())
        return;
    // Never cleared again, so later failures open no second box, even after this one was closed.
    m_shown = true;
    m_open = true;
    dk::GameObject* canvas = &dk::CreateCanvas(engine, kBoxName, kAboveEverything)->gameObject();
    FitToScreen(engine, *canvas->GetComponent<dk::CanvasScaler>());
    dk::CreateImage(canvas, "SaveNoticeShade", "", dk::RectFillingParent())->color = kShade;
    dk::Image* panel =
        dk::CreateImage(canvas, "SaveNoticePanel", "", dk::RectAt({0.0f, 0.0f}, {620.0f, 520.0f}));
    panel->color = kPanel;
    dk::CreateCentredText(&panel->gameObject(), "SaveNoticeText", record->saveHealth().NoticeText(), 30,
                          dk::RectAt({0.0f, 60.0f}, {560.0f, 340.0f}), kInk);
    dk::Button* ok = dk::CreateButton(&panel->gameObject(), "SaveNoticeOk", "UI/etc/bt_ok",
                                      dk::RectAt({0.0f, -180.0f}, {220.0f, 100.0f}));
    // The canvas is the root of the box, so destroying it takes the shade, panel, text and this
    // button along. The captured pointer is used only by a button that lives under that canvas.
    ok->AddListener([&engine, canvas] { engine.Destroy(canvas); });
}

void ShowErrorBox(const std::string& text) {
    // No parent window is given, and SDL allows this call even before SDL_Init, so it works when
    // the game never got as far as a window.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dunkavor", text.c_str(), nullptr);
}

} // namespace app
