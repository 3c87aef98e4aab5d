#pragma once

#include <string>

// What this run's saves have met, for the front ends to tell the player: a save file that exists but
// could not be read (kept as it is: every save of the run is refused) and saves that did not reach
// the disk.
struct SaveHealth {
    bool unreadable = false; // the save file could not be read at the start; nothing is written over it
    int failedSaves = 0;     // saves that did not reach the disk, refused ones included
    std::string path;        // the save file
    std::string reason;      // why it could not be read, or why the last save failed

    bool NeedsNotice() const { return unreadable || failedSaves > 0; }
    // What the player is told, path included.
    std::string NoticeText() const {
        if (unreadable)
            return "Your progress could not be read; it is kept, nothing will be saved until this is "
                   "fixed\n" +
                   path;
        return "Your progress could not be saved; the game goes on and tries again at the next save\n" +
               path + ": " + reason;
    }
};
