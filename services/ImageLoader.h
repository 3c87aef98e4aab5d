#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

// Downloads a picture into the persistent data folder, under the name its address ends with.
class ImageLoader : public dk::Behaviour {
public:
    // Starts LoadImage: an address ending in "/flag.png" writes the data folder's "/flag.png". An
    // address whose name could leave the data folder or is no file name (see FileNameOf) is refused
    // before anything is fetched.
    void Start_ImageLoad(const std::string& strUrl);

    // The part of url from its last "/" on ("/flag.png"), or "" when it is unsafe: no "/" at all, an
    // empty name, "." or "..", or a name that carries a query ("?") or a fragment ("#").
    static std::string FileNameOf(const std::string& url);

private:
    dk::Sequence LoadImage(std::string url, std::string fileName);
};
