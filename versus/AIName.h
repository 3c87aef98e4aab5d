#pragma once

#include <array>

// First names a computer opponent may carry, drawn uniformly by index. "Aiden" (1, 3) and "Caden"
// (14, 16) stand twice, so they come up twice as often.
inline constexpr std::array<const char*, 60> kAINames = {
    "Sophia", "Aiden",  "Emma",   "Aiden",  "Olivia", "Liam",   "Ava",    "Mia",    "Noah",   "Zoe",
    "Mason",  "Lily",   "Ethan",  "Emily",  "Caden",  "Chloe",  "Caden",  "Logan",  "Avery",  "Jack",
    "Layla",  "Luke",   "Harper", "James",  "Ella",   "Jayce",  "Amelia", "Caleb",  "Riley",  "Aria",
    "Carter", "Hailey", "Ryan",   "Hannah", "Oliver", "Evelyn", "Daniel", "Adalyn", "Henry",  "Ellie",
    "Owen",   "Nora",   "Dylan",  "Grace",  "Isaac",  "Anna",   "Wyatt",  "Sarah",  "Andrew", "Leah",
    "Josha",  "Kylie",  "Eli",    "Mila",   "Claire", "David",  "Samuel", "Evan",   "Lucas",  "Gavin",
};
