#pragma once

// The six pictures the scoreboard's centre can show.
enum class eScoreboard_ImageKind : int {
    e2PointImage = 0,
    e3PointImage = 1,
    eLevelImage = 2,
    eNewImage = 3,
    eOverImage = 4,
    eTargetImage = 5,
};
