#pragma once

// The save file of a data folder, read the way the next start reads it.

#include "state/SaveFile.h"
#include "state/hDataManager.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace reliability {

struct SavedState {
    bool present = false;
    SaveFileReport report;
    std::unique_ptr<hDataManager> record = std::make_unique<hDataManager>();
    // Every lasting field as the save file writes it; equal texts mean equal lasting state.
    std::string Canonical() const { return SaveFile::Compose("", *record); }
};

// A composed save without its save generation, which every load moves on by one.
inline std::string WithoutGeneration(std::string composed) {
    const size_t start = composed.find("<saveCount>");
    const size_t end = composed.find("</saveCount>");
    if (start != std::string::npos && end != std::string::npos && end > start)
        composed.erase(start, end - start);
    return composed;
}

inline SavedState ReadSaved(const std::string& dataDir) {
    SavedState saved;
    std::ifstream in(dataDir + SaveFile::kFileName, std::ios::binary);
    saved.present = static_cast<bool>(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    saved.report = SaveFile::Read(bytes, *saved.record);
    return saved;
}

} // namespace reliability
