#pragma once

// Rules the waiting room, the versus scoreboard and the versus result share: the flag picture with its
// "none" fallback, names cut to fit, the win rate in percent and the player pictures the host writes.

#include "platform/engine/Resources.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dk {
class Image;
}

namespace versus_ui {

inline constexpr const char* kFlagFolder = "UI/etc/middle/";
inline constexpr const char* kNoFlag = "UI/etc/middle/none";

// "UI/etc/middle/" + code when that picture exists, else the "none" flag. A code that is no plain
// resource name (a folder climb, an absolute path) has no picture either.
std::string FlagPicturePath(const dk::Resources& resources, const std::string& code);
// Puts the flag of the country code on the image; does nothing without an image.
void ShowFlag(dk::Image* image, const std::string& code);

// The name, or its first maxChars characters followed by "..." when it is longer. Characters are
// Unicode code points, so a cut never splits one.
std::string ShortName(const std::string& name, size_t maxChars);

// The whole part of wins / total * 100, computed in single precision; 0 without a finished match.
int32_t WinRatePercent(int32_t wins, int32_t total);

// A picture file of the data folder ("/myIconTxt.png", "/oppIcon.png") decoded into a sprite whose
// path is the file's path.
struct PictureFile {
    enum class Outcome { Missing, Undecodable, Decoded };
    Outcome outcome = Outcome::Missing;
    std::shared_ptr<const dk::Sprite> sprite; // set when Decoded
};
PictureFile LoadPictureFile(const std::string& path);

} // namespace versus_ui
