#pragma once

#include <string>
#include <string_view>
#include <vector>

class hDataManager;

// What reading a save file found.
struct SaveFileReport {
    bool documentReadable = false;    // well-formed XML with a "DataInfo/Data" element
    std::string documentProblem;      // why not, when it is not
    std::vector<std::string> missing; // elements that are not there
    std::vector<std::string> broken;  // elements whose value does not parse

    bool Complete() const { return documentReadable && missing.empty() && broken.empty(); }
    // One line naming what could not be read ("" when complete).
    std::string Describe() const;
};

// The XML save file: "DataInfo"/"Data" holding the 37 elements of the lasting fields.
namespace SaveFile {

inline constexpr const char* kFileName = "/BasketBallDataSave.xml";
inline constexpr const char* kDamagedSuffix = ".bad";
inline constexpr const char* kDataPath = "DataInfo/Data";

// Reads every element that is there and parses into its field; the others keep their values.
SaveFileReport Read(std::string_view bytes, hDataManager& record);

// The text to write: the existing document with the text of each of the 37 elements replaced by its
// field's value (elements it lacks are added, others it holds are kept), or, when the existing bytes
// are not a readable save file, a new document with the 37 elements in their order.
std::string Compose(std::string_view existingBytes, const hDataManager& record);

} // namespace SaveFile
