#pragma once

#include <string>

namespace autoplay {

// A fresh folder under the system's temporary folder, removed with everything in it when this goes.
// Path() is empty when none could be made.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace autoplay
