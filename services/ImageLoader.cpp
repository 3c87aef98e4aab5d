/*
 * Derives a local file name from a picture's address and, if the name is accepted, downloads the
 * picture under it. The name is checked before the sequence starts, so a refusal costs only a log
 * entry.
 */
#include "services/ImageLoader.h"

#include "platform/engine/Engine.h"
#include "services/WebDownload.h"

#include <string_view>

namespace {
constexpr const char* kClassName = "ImageLoader";
// A query, a fragment or a NUL (which would cut the name short at the file system) names no safe file.
constexpr std::string_view kRefusedInName{"?#\0", 3};
} // namespace

void ImageLoader::Start_ImageLoad(const std::string& strUrl) {
    const std::string fileName = FileNameOf(strUrl);
    if (fileName.empty()) {
        engine().log().Write(std::string(kClassName) + " - refused " + strUrl + ": it names no safe file");
        return;
    }
    StartSequence("LoadImage", LoadImage(strUrl, fileName));
}

// The leading "/" is kept because LoadImage appends the result directly to the folder path.
// "a/b/flag.png" gives "/flag.png", while "a/b/" gives "".
std::string ImageLoader::FileNameOf(const std::string& url) {
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos)
        return "";
    const std::string name = url.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find_first_of(kRefusedInName) != std::string::npos)
        return "";
    return "/" + name;
}

dk::Sequence ImageLoader::LoadImage(std::string url, std::string fileName) {
    return DownloadToFile(engine(), std::move(url), engine().paths().persistentDataPath + fileName,
                          kClassName, true);
}
