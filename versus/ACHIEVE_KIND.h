/*
 * Numbers the achievements and pairs each number with its name as text. The values run from 0 to
 * 11 without gaps and the table keeps the same order, so entry k describes kind k.
 */
#pragma once

#include <array>

// Achievements, sent as the first number of MSG_ACHIEVEMENT_RECORD.
enum ACHIEVE_KIND : int {
    // The values leave the program in a message, so renumbering one would change its meaning for
    // the receiver.
    achievement_2nd_Thema_open = 0, // stage 2 bought
    achievement_3rd_Thema_open = 1,
    achievement_4st_Thema_open = 2,
    achievement_5st_Thema_open = 3,
    achievement_6st_Thema_open = 4,
    achievement_CleanShot_100_times = 5,
    achievement_CleanShot_1000_times = 6,
    achievement_CleanShot_10000_times = 7, // second number: the clean-shot total
    achievement_MultiWin_1_times = 8,
    achievement_MultiWin_50_times = 9,
    achievement_MultiWin_100_times = 10,
    achievement_MultiWin_1000_times = 11, // second number: the versus win total
};

struct AchieveKindName {
    ACHIEVE_KIND kind;
    const char* name;
};

// A new kind needs both a row and a larger size. If just the size grew, the spare entry would be
// zero-filled: kind 0 with a null name.
inline constexpr std::array<AchieveKindName, 12> kAchieveKindNames = {{
    {achievement_2nd_Thema_open, "achievement_2nd_Thema_open"},
    {achievement_3rd_Thema_open, "achievement_3rd_Thema_open"},
    {achievement_4st_Thema_open, "achievement_4st_Thema_open"},
    {achievement_5st_Thema_open, "achievement_5st_Thema_open"},
    {achievement_6st_Thema_open, "achievement_6st_Thema_open"},
    {achievement_CleanShot_100_times, "achievement_CleanShot_100_times"},
    {achievement_CleanShot_1000_times, "achievement_CleanShot_1000_times"},
    {achievement_CleanShot_10000_times, "achievement_CleanShot_10000_times"},
    {achievement_MultiWin_1_times, "achievement_MultiWin_1_times"},
    {achievement_MultiWin_50_times, "achievement_MultiWin_50_times"},
    {achievement_MultiWin_100_times, "achievement_MultiWin_100_times"},
    {achievement_MultiWin_1000_times, "achievement_MultiWin_1000_times"},
}};
