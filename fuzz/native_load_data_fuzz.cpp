// NativeLoadData on arbitrary text: it must never crash, and either leave the state exactly as it
// was or take over a text that parses, whose generation is not older, all but the event's end.

#include "fuzz/FuzzSupport.h"
#include "state/CloudSave.h"
#include "state/GameStateFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine for the whole run, never destroyed: it must outlive the engine's thread-local state.
    static dk::Engine* const engine = fuzzsupport::MakeEngine().release();
    engine->MakeCurrent();
    const fuzzsupport::ForgetLogAtEnd forget(*engine);
    hDataManager& record = *hDataManager::getInstance();
    const GameStateFields::Field* saveCount = GameStateFields::Find("iSaveCount");
    GameStateFields::SetText(record, saveCount->ref, "2");
    record.iEventEnd_Year = 2031;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = CloudSave::Compose(record);
    record.NativeLoadData(text);
    const std::string after = CloudSave::Compose(record);

    CloudSave::Values values{};
    std::string reason;
    const bool takes = CloudSave::Parse(text, values, reason) && values[CloudSave::kSaveCountIndex] >= 2;
    if (!takes) {
        if (after != before)
            fuzzsupport::Fail("a text that was not taken over changed the state");
        return 0;
    }
    CloudSave::Values now{};
    if (!CloudSave::Parse(after, now, reason))
        fuzzsupport::Fail("the state after a restore does not compose to a valid cloud text");
    for (size_t i = 0; i < CloudSave::kFieldCount; ++i) {
        const bool eventEnd = i >= CloudSave::kEventEndFirst && i <= CloudSave::kEventEndLast;
        if (!eventEnd && now[i] != values[i])
            fuzzsupport::Fail("a field was not taken over as sent");
    }
    if (record.iEventEnd_Year != 2031)
        fuzzsupport::Fail("the event end was taken over");
    if (record.iCoin < 0)
        fuzzsupport::Fail("negative coins after a restore");
    return 0;
}
