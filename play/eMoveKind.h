#pragma once

// Movement pattern of the single-player rim; stage N moves with kind N.
enum class eMoveKind {
    eMoveKind_None = 0,
    eMoveKind_1 = 1, // side to side
    eMoveKind_2 = 2, // side to side, then up and down
    eMoveKind_3 = 3, // a box path above the centre
    eMoveKind_4 = 4, // diagonals through the centre
    eMoveKind_5 = 5, // semicircles and straight runs
    eMoveKind_6 = 6, // a square around the centre
};
