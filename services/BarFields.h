#pragma once

#include <string>
#include <vector>

// The fields of a text separated by "|", the host's and the console's field separator: "a||b" gives
// "a", "", "b", and a text without a bar is one field.
inline std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}
