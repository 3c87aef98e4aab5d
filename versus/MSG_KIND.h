#pragma once

#include <array>

// The numbered messages of the host bridge. The numbering is shared with the host; the kinds
// marked "not sent" are never sent by the game (some arrive as codes of NativeMultiMsg).
enum MSG_KIND : int {
    MSG_FACEBOOK_LINK = 101,
    MSG_YOUTUBE_LINK = 102,
    MSG_MOREGAME = 103, // not sent
    MSG_GOOGLELOGIN = 104,
    MSG_NATIONINFO = 105, // not sent
    MSG_REVIEW = 106,
    MSG_ACHIEVEMENT_VIEW = 107,
    MSG_LEADERBOARD_VIEW = 108,
    MSG_MULTIGAME = 109,
    MSG_PING = 110, // not sent
    MSG_HELP_LINK = 111,
    MSG_SHARE_LINK = 112,
    MSG_SAVEDGAME_SAVE = 113, // not sent: the cloud save is the host call "mySavedGameSave"
    MSG_SAVEDGAME_LOAD = 114, // not sent
    MSG_GQUENZALLINK = 115,
    MSG_REWARD = 116,     // not sent
    MSG_GETUUID = 117,    // not sent: the identifier is the host call "getDeviceUuid"
    MSG_GETMYPATH = 118,  // text form: the persistent data folder
    MSG_GETOPPPATH = 119, // not sent
    MSG_SHOWBANDAD = 120, // not sent
    MSG_HIDEBANDAD = 121, // not sent
    MSG_SHOWMIDAD = 122,  // not sent
    MSG_HIDEMIDAD = 123,  // not sent
    MSG_SHOWFULLAD = 124, // not sent
    MSG_PURCHASE = 125,
    MSG_MULTIAIMODE = 126,          // not sent
    MSG_MULTIAISTART = 127,         // not sent
    MSG_LEADERBOARD_COINRANK = 301, // not sent: the coin leaderboard is the host call "GetGoldLeaderboard"
    MSG_LEADERBOARD_MULTIWIN = 302,
    MSG_LEADERBOARD_CLEANSHOTRANK = 303,
    MSG_LEADERBOARD_CHALLENGE_SCORE = 304,
    MSG_ACHIEVEMENT_RECORD = 305, // first number: an ACHIEVE_KIND
    MSG_MATCHING = 501,           // not sent: arrives as a code of NativeMultiMsg
    MSG_MULTISTART = 502,         // not sent: arrives as a code of NativeMultiMsg
    MSG_MULTICANCEL = 503,
    MSG_UPGRADE = 504,
    MSG_GOALIN = 505,
    MSG_EXIT = 506,
    MSG_GIVEUP = 507, // not sent
    MSG_RETRY = 508,
    MSG_REWARDAD_SHOW = 509, // not sent
};

struct MsgKindName {
    MSG_KIND kind;
    const char* name;
};

// Every kind with its name, in numbering order (for the console and the tests).
inline constexpr std::array<MsgKindName, 41> kMsgKindNames = {{
    {MSG_FACEBOOK_LINK, "MSG_FACEBOOK_LINK"},
    {MSG_YOUTUBE_LINK, "MSG_YOUTUBE_LINK"},
    {MSG_MOREGAME, "MSG_MOREGAME"},
    {MSG_GOOGLELOGIN, "MSG_GOOGLELOGIN"},
    {MSG_NATIONINFO, "MSG_NATIONINFO"},
    {MSG_REVIEW, "MSG_REVIEW"},
    {MSG_ACHIEVEMENT_VIEW, "MSG_ACHIEVEMENT_VIEW"},
    {MSG_LEADERBOARD_VIEW, "MSG_LEADERBOARD_VIEW"},
    {MSG_MULTIGAME, "MSG_MULTIGAME"},
    {MSG_PING, "MSG_PING"},
    {MSG_HELP_LINK, "MSG_HELP_LINK"},
    {MSG_SHARE_LINK, "MSG_SHARE_LINK"},
    {MSG_SAVEDGAME_SAVE, "MSG_SAVEDGAME_SAVE"},
    {MSG_SAVEDGAME_LOAD, "MSG_SAVEDGAME_LOAD"},
    {MSG_GQUENZALLINK, "MSG_GQUENZALLINK"},
    {MSG_REWARD, "MSG_REWARD"},
    {MSG_GETUUID, "MSG_GETUUID"},
    {MSG_GETMYPATH, "MSG_GETMYPATH"},
    {MSG_GETOPPPATH, "MSG_GETOPPPATH"},
    {MSG_SHOWBANDAD, "MSG_SHOWBANDAD"},
    {MSG_HIDEBANDAD, "MSG_HIDEBANDAD"},
    {MSG_SHOWMIDAD, "MSG_SHOWMIDAD"},
    {MSG_HIDEMIDAD, "MSG_HIDEMIDAD"},
    {MSG_SHOWFULLAD, "MSG_SHOWFULLAD"},
    {MSG_PURCHASE, "MSG_PURCHASE"},
    {MSG_MULTIAIMODE, "MSG_MULTIAIMODE"},
    {MSG_MULTIAISTART, "MSG_MULTIAISTART"},
    {MSG_LEADERBOARD_COINRANK, "MSG_LEADERBOARD_COINRANK"},
    {MSG_LEADERBOARD_MULTIWIN, "MSG_LEADERBOARD_MULTIWIN"},
    {MSG_LEADERBOARD_CLEANSHOTRANK, "MSG_LEADERBOARD_CLEANSHOTRANK"},
    {MSG_LEADERBOARD_CHALLENGE_SCORE, "MSG_LEADERBOARD_CHALLENGE_SCORE"},
    {MSG_ACHIEVEMENT_RECORD, "MSG_ACHIEVEMENT_RECORD"},
    {MSG_MATCHING, "MSG_MATCHING"},
    {MSG_MULTISTART, "MSG_MULTISTART"},
    {MSG_MULTICANCEL, "MSG_MULTICANCEL"},
    {MSG_UPGRADE, "MSG_UPGRADE"},
    {MSG_GOALIN, "MSG_GOALIN"},
    {MSG_EXIT, "MSG_EXIT"},
    {MSG_GIVEUP, "MSG_GIVEUP"},
    {MSG_RETRY, "MSG_RETRY"},
    {MSG_REWARDAD_SHOW, "MSG_REWARDAD_SHOW"},
}};
