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

// Bounds of what a save file holds besides the game's elements (elements of other versions or
// tools): nested at most this deep (the root at depth 1) and at most this much in all. A file larger
// than kMaxFileBytes is damaged: no save the game writes comes near it.
inline constexpr int kMaxUnknownDepth = 8;
inline constexpr size_t kMaxUnknownBytes = 64 * 1024;
inline constexpr size_t kMaxFileBytes = 1024 * 1024;

// Reads every element that is there and parses into its field; the others keep their values. A value
// element holding a child element is broken (its text is not the value any more); a value split by
// comments or CDATA sections is read whole.
SaveFileReport Read(std::string_view bytes, hDataManager& record);

// What Compose left out of the existing document.
struct ComposeNotes {
    bool fileTooLarge = false; // the existing bytes were over kMaxFileBytes and were not used
    int unknownTooDeep = 0;    // unknown elements dropped for their depth
    int unknownOverBudget = 0; // unknown nodes dropped over the size bound
    int textsCleaned = 0;      // names, texts or attribute values with characters XML forbids
    // One line for the log ("" when nothing was left out).
    std::string Describe() const;
};

// The text to write: the existing document with the text of each of the 37 elements replaced by its
// field's value (elements it lacks are added, others it holds are kept within the bounds above), or,
// when the existing bytes are not a readable save file or too large, a new document with the 37
// elements in their order. Always well-formed XML 1.0; linear in the size of the existing bytes.
std::string Compose(std::string_view existingBytes, const hDataManager& record,
                    ComposeNotes* notes = nullptr);

} // namespace SaveFile
