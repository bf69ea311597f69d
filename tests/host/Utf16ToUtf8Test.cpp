/*
 * Checks Utf16ToUtf8 against a table of wide strings and the exact UTF-8 bytes each must give,
 * plus a null pointer. Each table row becomes its own test, named after the row. The rows pin down
 * three things: multi-byte output, surrogate pairs and unpaired surrogates (which give an empty
 * string), and a length cut at 32767 UTF-16 units.
 */
#include "HostUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name becomes the generated test name through the lambda given at instantiation, so each name
// must be unique and valid as an identifier.
struct ConversionCase {
    const char* name;
    std::wstring text;
    std::string expected;
};

class Utf16ToUtf8Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Utf16ToUtf8Conversion, GivesTheExpectedBytes)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(Utf16ToUtf8(c.text.c_str()), c.expected);
}

// These are two UTF-16 units, so rows can place the pair exactly at the length cut.
const std::wstring kSmiley = L"\xD83D\xDE00"; // U+1F600, a surrogate pair

// Tracing the cut: 32765 x's plus the pair's two units total exactly 32767 units, so the pair
// survives and the y is dropped. With 32766 x's, the cut falls between the pair's halves, and the
// whole result is empty, as for an unpaired surrogate.
INSTANTIATE_TEST_SUITE_P(Table, Utf16ToUtf8Conversion,
                         testing::Values(ConversionCase{"Empty", L"", ""}, ConversionCase{"Ascii", L"two words", "two words"},
                                         ConversionCase{"Japanese", L"\x65E5\x672C\x8A9E",
                                                        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                                         ConversionCase{"SurrogatePair", kSmiley, "\xF0\x9F\x98\x80"},
                                         ConversionCase{"UnpairedHighSurrogate",
                                                        L"a\xD800"
                                                        L"b",
                                                        ""},
                                         ConversionCase{"UnpairedLowSurrogate", L"\xDC00", ""},
                                         ConversionCase{"LongestKeptWhole", std::wstring(32767, L'x'), std::string(32767, 'x')},
                                         ConversionCase{"LongerIsCut", std::wstring(40000, L'x'), std::string(32767, 'x')},
                                         ConversionCase{"PairBeforeTheCutKept", std::wstring(32765, L'x') + kSmiley + L"y",
                                                        std::string(32765, 'x') + "\xF0\x9F\x98\x80"},
                                         ConversionCase{"CutThroughAPairGivesEmpty", std::wstring(32766, L'x') + kSmiley, ""}),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// A null input yields an empty string rather than failing.
TEST(Utf16ToUtf8, NoTextGivesEmpty)
{
    EXPECT_EQ(Utf16ToUtf8(nullptr), "");
}

} // namespace
