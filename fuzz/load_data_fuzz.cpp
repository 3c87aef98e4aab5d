// LoadData on arbitrary save-file bytes: it must never crash, must keep the original when it cannot
// read all of it, and the next save must write a complete file that reads back the same state.

#include "fuzz/FuzzSupport.h"
#include "state/DurableFile.h"
#include "state/GameStateFields.h"
#include "state/SaveFile.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzsupport::DataFolder();
    const std::string path = folder + SaveFile::kFileName;
    const std::string bad = path + SaveFile::kDamagedSuffix;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove(bad);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    auto engine = fuzzsupport::MakeEngine();
    hDataManager& record = *hDataManager::getInstance();
    hDataManager probe;
    const bool complete = SaveFile::Read(bytes, probe).Complete();
    if (!complete) {
        std::string kept;
        if (ReadWholeFile(bad, kept) != FileReadResult::Ok || kept != bytes)
            fuzzsupport::Fail("a file that did not read completely was not kept as .bad");
    }

    record.SaveData();
    std::string saved;
    if (ReadWholeFile(path, saved) != FileReadResult::Ok)
        fuzzsupport::Fail("no save file after SaveData");
    hDataManager reread;
    if (!SaveFile::Read(saved, reread).Complete())
        fuzzsupport::Fail("SaveData wrote a file that does not read completely");
    for (const GameStateFields::Field& element : GameStateFields::SaveElements())
        if (GameStateFields::Text(reread, element.ref) != GameStateFields::Text(record, element.ref))
            fuzzsupport::Fail(element.name.data());
    return 0;
}
