#pragma once

#include "state/hDataManager.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The record's fields as data: every field by name (for the console), the elements of the save
// file and the fields of the cloud text, each in its fixed order.
struct GameStateFields {
    using Ref = std::variant<int32_t hDataManager::*, int64_t hDataManager::*, float hDataManager::*,
                             bool hDataManager::*, std::string hDataManager::*,
                             std::vector<uint8_t> hDataManager::*, std::vector<std::string> hDataManager::*>;
    using NumberRef = std::variant<int32_t hDataManager::*, int64_t hDataManager::*>;

    struct Field {
        std::string_view name;
        Ref ref;
    };

    // Every field of the record, in the order of its declaration.
    static std::span<const Field> All();
    static const Field* Find(std::string_view name);

    // The 37 elements of the save file, in the order a new file lists them: element name and field.
    static std::span<const Field> SaveElements();

    // The 33 fields of the cloud text, by index.
    static std::span<const NumberRef> CloudFields();

    // Value text of a field: integers in plain decimal, flags "True" / "False", floats in the shortest
    // form that reads back the same, texts unchanged, byte arrays in hexadecimal, lists of texts joined
    // by ",".
    static std::string Text(const hDataManager& record, const Ref& ref);
    // Parses a value text into the field; false (the field unchanged) when it does not parse. Flags
    // take "True" or "False" in any letter case.
    static bool SetText(hDataManager& record, const Ref& ref, std::string_view text);
};
