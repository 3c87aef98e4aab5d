// Texts crossing to the host's side: UTF-8 to UTF-16 and back, malformed input replaced, never lost
// beyond the bad bytes.

#include "platform/host/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(HostTextCodec, WellFormedTextsRoundTrip) {
    const char* texts[] = {
        "", "505|3|0", "Zoë", "한국어", "日本語テキスト", "ภาษาไทย", "हिन्दी", "🏀 ⛹️‍♀️"};
    for (const char* text : texts) {
        const std::string utf8(text);
        EXPECT_EQ(dk::Utf16ToUtf8(dk::Utf8ToUtf16(utf8)), utf8) << utf8;
        EXPECT_EQ(dk::SanitizeUtf8(utf8), utf8);
    }
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(dk::Utf8ToUtf16(withNul), std::u16string(u"a\0b", 3)) << "a NUL is a character like any other";
    EXPECT_EQ(dk::Utf8ToUtf16("🏀"), u"\xD83C\xDFC0") << "outside the basic plane: a surrogate pair";
}

TEST(HostTextCodec, MalformedUtf8BecomesReplacementCharacters) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"A\x80"
         "B",
         "A\uFFFD"
         "B"},                                            // lone continuation byte
        {"A\xC3", "A\uFFFD"},                             // truncated at the end
        {"\xC0\xAF", "\uFFFD\uFFFD"},                     // overlong "/"
        {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82"
         "x",
         "\uFFFD"
         "x"}, // a cut three-byte sequence is one replacement
        {"\xFF\xFE", "\uFFFD\uFFFD"},
        {"\xF0\x9F\x8F", "\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dk::SanitizeUtf8(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(HostTextCodec, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(dk::Utf16ToUtf8(std::u16string(u"a\xD83C"
                                             "b")),
              "a\uFFFD"
              "b");
    EXPECT_EQ(dk::Utf16ToUtf8(std::u16string(1, u'\xDFC0')), "\uFFFD");
    EXPECT_EQ(dk::Utf16ToUtf8(std::u16string(1, u'\xD83C')), "\uFFFD");
}

} // namespace
