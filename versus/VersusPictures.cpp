#include "versus/VersusPictures.h"

#include "platform/engine/Engine.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/Image.h"

#include <filesystem>
#include <system_error>

namespace versus_ui {

std::string FlagPicturePath(const dk::Resources& resources, const std::string& code) {
    // The code names a file inside the flag folder only: Resolve refuses climbs and absolute paths,
    // and a code with a folder in it is no country.
    if (code.empty() || code.find('/') != std::string::npos || code.find('\\') != std::string::npos)
        return kNoFlag;
    const std::string path = kFlagFolder + code;
    return resources.Resolve(path).empty() ? kNoFlag : path;
}

void ShowFlag(dk::Image* image, const std::string& code) {
    if (image)
        image->SetSprite(FlagPicturePath(image->engine().resources(), code));
}

std::string ShortName(const std::string& name, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte belongs to the character before it
        if (chars == maxChars)
            return name.substr(0, i) + "...";
        ++chars;
    }
    return name;
}

int32_t WinRatePercent(int32_t wins, int32_t total) {
    if (total <= 0)
        return 0;
    return static_cast<int32_t>(static_cast<float>(wins) / static_cast<float>(total) * 100.0f);
}

PictureFile LoadPictureFile(const std::string& path) {
    PictureFile file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return file;
    dk::DecodedImage decoded;
    if (!dk::DecodeImageFile(path, decoded)) {
        file.outcome = PictureFile::Outcome::Undecodable;
        return file;
    }
    auto sprite = std::make_shared<dk::Sprite>();
    sprite->path = path;
    sprite->width = decoded.width;
    sprite->height = decoded.height;
    sprite->rgba = std::move(decoded.rgba);
    file.outcome = PictureFile::Outcome::Decoded;
    file.sprite = std::move(sprite);
    return file;
}

} // namespace versus_ui
