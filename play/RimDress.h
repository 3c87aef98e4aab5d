#pragma once

#include <array>
#include <string_view>

// How the rim looks for each rim-size upgrade level: the ring picture and what is added to the rim's
// local x and y scale.
struct RimDress {
    std::string_view ringPicture; // resource path
    float scaleAdd;               // added to local scale x and y; z stays
};

inline constexpr std::array<RimDress, 4> kRimDress{{
    {"170923/ring0", 0.0f},
    {"170923/ring1", 0.022f},
    {"170923/ring2", 0.044f},
    {"170923/ring3", 0.11f},
}};

// The dress of an upgrade level, or null for a level outside the table (the rim then stays as built).
inline const RimDress* RimDressFor(int iRimSizeUP) {
    if (iRimSizeUP < 0 || iRimSizeUP >= static_cast<int>(kRimDress.size()))
        return nullptr;
    return &kRimDress[static_cast<size_t>(iRimSizeUP)];
}
