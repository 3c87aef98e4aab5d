#pragma once

#include <string>

namespace dk {
class Engine;
}

namespace app {

// Our own message box telling the player that their progress is not being saved: once per run, over
// the main menu, when the save file could not be read or a save failed. OK closes it; the game goes on.
class SaveNotice {
public:
    // Looks at the game state after each frame and opens the box when it is due.
    void Update(dk::Engine& engine);

private:
    bool m_shown = false;
    bool m_open = false; // on screen now
};

// A message box of the system's window manager, for errors before the game has a window (another
// game on the data folder, a missing assets folder). Waits until it is closed.
void ShowErrorBox(const std::string& text);

} // namespace app
