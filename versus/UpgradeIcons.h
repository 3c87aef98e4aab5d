#pragma once

class hDataManager;
namespace dk {
class Image;
}

namespace versus_ui {

// The opponent's ball, rim and bonus levels as the shop's icons; a level outside an upgrade's table
// leaves that icon's picture as it is.
void ShowOpponentUpgradeIcons(const hDataManager& data, dk::Image* ball, dk::Image* size, dk::Image* bonus);

} // namespace versus_ui
