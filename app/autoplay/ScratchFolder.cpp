/*
 * Tries random names until a new folder is made, remembers its path and deletes that path in the
 * destructor.
 */
#include "app/autoplay/ScratchFolder.h"

#include <filesystem>
#include <random>

namespace autoplay {

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        const auto candidate = base / ("dunkavor-autoplay-" + std::to_string(entropy()));
        // A folder that already exists gives false, so the loop draws another number.
        if (std::filesystem::create_directory(candidate, ec))
            m_path = candidate.string();
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

} // namespace autoplay
