#pragma once

// Kind of pointer behind a touch event; the game only ever sends FINGER.
enum class InputType { MOUSE = 0, FINGER = 1 };
