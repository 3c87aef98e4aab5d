#pragma once

#include <string>

namespace dk {
class Engine;
}
class hDataManager;

// Every call of the game state into the host, in one place. They go straight to the engine's host
// for now; the host bridge (hNetworkMessage) takes them over by changing only these bodies.
namespace StateHostLink {

// A new game's device identifier: sets uuid, and shortUUID when the identifier has a fifth "-" group
// (hNetworkMessage.GetUUID).
void FetchDeviceUuid(hDataManager& record);

// Hands the cloud-save text to the host's activity method "mySavedGameSave".
void SendCloudSave(dk::Engine& engine, const std::string& text);

// Refreshes the main menu's stage buttons when the menu is on screen (after a cloud copy was taken
// over, which may open or close stages).
void RefreshStageButtons(dk::Engine& engine);

// Makes sure the host bridge exists from here on (hNetworkMessage.getInstance, then CreateObject).
void TouchBridge(dk::Engine& engine);

} // namespace StateHostLink
