#include "state/SaveFile.h"

#include "platform/xml/XmlDocument.h"
#include "state/GameStateFields.h"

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

void FillData(dk::XmlElement data, const hDataManager& record) {
    for (const GameStateFields::Field& element : GameStateFields::SaveElements()) {
        dk::XmlElement node = data.Child(element.name);
        if (!node)
            node = data.AppendChild(element.name);
        node.SetText(GameStateFields::Text(record, element.ref));
    }
}

} // namespace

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
        else if (!GameStateFields::SetText(record, element.ref, node.Text()))
            report.broken.emplace_back(element.name);
    }
    return report;
}

std::string Compose(std::string_view existingBytes, const hDataManager& record) {
    dk::XmlDocument doc;
    if (!existingBytes.empty() && doc.Parse(existingBytes)) {
        if (dk::XmlElement data = doc.SelectElement(kDataPath)) {
            doc.SetDeclaration(kVersion, kEncoding, kStandalone);
            FillData(data, record);
            return doc.ToText();
        }
    }
    doc.Reset(kVersion, kEncoding, kStandalone);
    FillData(doc.AppendRoot("DataInfo").AppendChild("Data"), record);
    return doc.ToText();
}

} // namespace SaveFile
