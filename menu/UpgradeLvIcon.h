#pragma once

#include "platform/engine/Behaviour.h"

namespace dk {
class Image;
}
namespace menu_table {
struct Upgrade;
}

// The level indicator of an upgrade in the shop: the icon of the current level on the image of its
// own object. A level outside the table leaves the icon unchanged.
class UpgradeLvIcon : public dk::Behaviour {
public:
    dk::Image* IconImage = nullptr;

    // Takes the image of its own object and shows the current level.
    void Created() override;
    void TransImage();

    const menu_table::Upgrade& Table() const { return m_upgrade; }

protected:
    explicit UpgradeLvIcon(const menu_table::Upgrade& upgrade) : m_upgrade(upgrade) {}

private:
    const menu_table::Upgrade& m_upgrade;
};

// Ball count.
class BallsLvIcon : public UpgradeLvIcon {
public:
    BallsLvIcon();
};
// Rim size.
class SizeUpLvIcon : public UpgradeLvIcon {
public:
    SizeUpLvIcon();
};
// Bonus coins.
class BonusLvIcon : public UpgradeLvIcon {
public:
    BonusLvIcon();
};
