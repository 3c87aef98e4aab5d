#pragma once

#include <string>
#include <string_view>

namespace dk {

// UTF-8 <-> UTF-16 for texts crossing to the host's side (Java strings are UTF-16). Malformed input
// never fails: each ill-formed UTF-8 sequence, and each unpaired surrogate, becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The text re-encoded as well-formed UTF-8: valid input comes back unchanged, ill-formed sequences
// become U+FFFD (what decoding bytes as a text and encoding that text again gives).
std::string SanitizeUtf8(std::string_view text);

} // namespace dk
