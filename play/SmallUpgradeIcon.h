#pragma once

#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <span>

namespace dk {
class Image;
}
class hDataManager;

// An icon of the result screen that shows one upgrade's level with the shop's picture for it, set once
// on its first frame. A level outside the table leaves the scene's picture.
class SmallUpgradeIcon : public dk::Behaviour {
public:
    dk::Image* IconImage = nullptr; // the image on the icon's own object when the scene sets none

    void FirstFrame() override;

protected:
    virtual int32_t Level(const hDataManager& data) const = 0;
    // Picture paths by level, from 0.
    virtual std::span<const char* const> Pictures() const = 0;
};

class smallBallUpIcon : public SmallUpgradeIcon {
protected:
    int32_t Level(const hDataManager& data) const override;
    std::span<const char* const> Pictures() const override;
};

class smallSizeUpIcon : public SmallUpgradeIcon {
protected:
    int32_t Level(const hDataManager& data) const override;
    std::span<const char* const> Pictures() const override;
};

class smallBonusUpIcon : public SmallUpgradeIcon {
protected:
    int32_t Level(const hDataManager& data) const override;
    std::span<const char* const> Pictures() const override;
};
