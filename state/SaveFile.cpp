/*
 * Converts between the XML save text and the record, in memory only: callers supply and receive
 * the bytes. Read and Compose walk the same element table, so a row added there is both read and
 * written. Read collects problems in a report instead of stopping at the first bad element, while
 * Compose edits the existing document where it can and otherwise builds a new one.
 */
#include "state/SaveFile.h"

#include "platform/xml/XmlDocument.h"
#include "state/GameStateFields.h"

#include <algorithm>

namespace {

// The declaration of every file written: ToText writes UTF-8.
constexpr const char* kVersion = "1.0";
constexpr const char* kEncoding = "utf-8";
constexpr const char* kStandalone = "yes";

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : ", ") + names[i];
    return out;
}

// Reuses an element that is present, which keeps its place among its neighbours, and appends it
// only when absent.
void FillData(dk::XmlElement data, const hDataManager& record) {
    for (const GameStateFields::Field& element : GameStateFields::SaveElements()) {
        dk::XmlElement node = data.Child(element.name);
        if (!node)
            node = data.AppendChild(element.name);
        node.SetText(GameStateFields::Text(record, element.ref));
    }
}

} // namespace

// Gives, for example, "missing elements: Coin, uuid; values that do not parse: EveryDay".
std::string SaveFileReport::Describe() const {
    if (!documentReadable)
        return "not a readable save file (" + documentProblem + ")";
    std::string out;
    if (!missing.empty())
        out += "missing elements: " + JoinNames(missing);
    if (!broken.empty())
        out += (out.empty() ? "" : "; ") + std::string("values that do not parse: ") + JoinNames(broken);
    return out;
}

namespace SaveFile {

SaveFileReport Read(std::string_view bytes, hDataManager& record) {
    SaveFileReport report;
    dk::XmlDocument doc;
    // Both early returns come before any field is set, so an unreadable document leaves the record
    // unchanged.
    if (!doc.Parse(bytes, &report.documentProblem))
        return report;
    const dk::XmlElement data = doc.SelectElement(kDataPath);
    if (!data) {
        report.documentProblem = std::string("no ") + kDataPath + " element";
        return report;
    }
    report.documentReadable = true;
    for (const GameStateFields::Field& element : GameStateFields::SaveElements()) {
        const dk::XmlElement node = data.Child(element.name);
        if (!node)
            report.missing.emplace_back(element.name);
        else if (node.HasChildElements() || !GameStateFields::SetText(record, element.ref, node.Text()))
            report.broken.emplace_back(element.name);
    }
    return report;
}

std::string ComposeNotes::Describe() const {
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
    if (fileTooLarge)
        add("the file was larger than " + std::to_string(kMaxFileBytes) +
            " bytes; only the game's values are kept");
    if (unknownTooDeep > 0)
        add(std::to_string(unknownTooDeep) + " unknown elements nested deeper than " +
            std::to_string(kMaxUnknownDepth) + " dropped");
    if (unknownOverBudget > 0)
        add(std::to_string(unknownOverBudget) + " unknown nodes beyond " + std::to_string(kMaxUnknownBytes) +
            " bytes of unknown content dropped");
    if (textsCleaned > 0)
        add(std::to_string(textsCleaned) + " texts with characters XML does not allow cleaned");
    return out;
}

std::string Compose(std::string_view existingBytes, const hDataManager& record, ComposeNotes* notes) {
    ComposeNotes local;
    ComposeNotes& note = notes ? *notes : local;
    // Clears counts left from an earlier call when the caller reuses its notes.
    note = {};
    note.fileTooLarge = existingBytes.size() > kMaxFileBytes;
    dk::XmlDocument doc;
    if (!existingBytes.empty() && !note.fileTooLarge && doc.Parse(existingBytes)) {
        if (dk::XmlElement data = doc.SelectElement(kDataPath)) {
            // Known: the root, "Data" and the first element of each of the 37 names in it.
            std::vector<dk::XmlElement> known{data, data.Parent()};
            for (const GameStateFields::Field& element : GameStateFields::SaveElements())
                if (dk::XmlElement value = data.Child(element.name))
                    known.push_back(value);
            // Trimming comes before FillData: elements appended there are not in known and would
            // be counted as unknown content. A second element with the same name is not in the
            // list either, so it falls under the bounds.
            const dk::XmlDocument::Trimmed trimmed =
                doc.BoundUnknown(kMaxUnknownDepth, kMaxUnknownBytes, [&known](dk::XmlElement element) {
                    return std::find(known.begin(), known.end(), element) != known.end();
                });
            note.unknownTooDeep = trimmed.tooDeep;
            note.unknownOverBudget = trimmed.overBudget;
            doc.SetDeclaration(kVersion, kEncoding, kStandalone);
            FillData(data, record);
            // Runs after FillData so that texts just taken from the record are cleaned too.
            note.textsCleaned = doc.Clean();
            return doc.ToText();
        }
    }
    // Reached for empty, oversized or unparsable bytes, and for a document without DataInfo/Data.
    // FillData then finds no elements and appends all of them in table order.
    doc.Reset(kVersion, kEncoding, kStandalone);
    FillData(doc.AppendRoot("DataInfo").AppendChild("Data"), record);
    note.textsCleaned = doc.Clean();
    return doc.ToText();
}

} // namespace SaveFile
