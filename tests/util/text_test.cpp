/*
 * Holds the text helpers to exact results: padding, slicing, digit filtering, number parsing,
 * conversion between UTF-8 and Windows-1252, and escaping of control characters. Most tests run
 * small literal tables through one function, and the failure message names the input. Where
 * conversion or case folding may work a word at a time, loops slide the interesting byte through
 * the positions around eight-byte boundaries and compare with a plainly built expectation. Widths
 * and positions are counted in characters, and a byte that forms no whole character counts as one
 * and comes out as "?" from padding and conversion.
 */
#include "util/text.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "util/cp1252.hpp"
#include "util/printable_ascii.hpp"

namespace wexo {
namespace {

// One input with the expected result of filling on the left and on the right; the two are equal
// when the text already fills or exceeds the width.
struct PadCase {
    const char* text;
    int width;
    char fill;
    const char* left;
    const char* right;
};

// The side chosen decides where the fill goes, never which end is cut: "123456" at width 4 is
// "1234" from both functions. A zero or negative width gives an empty string. A malformed byte
// takes a place of its own, so "a\xe0" at width 3 leaves room for one "0".
TEST(Text, PadBothSidesKeepFirstCharactersWhenCutting) {
    const PadCase cases[] = {
        {"123456", 4, '0', "1234", "1234"}, {"12", 5, '0', "00012", "12000"},
        {"AB", 4, ' ', "  AB", "AB  "},     {"abc", 0, ' ', "", ""},
        {"abc", -3, ' ', "", ""},           {"", 0, ' ', "", ""},
        {"", 3, '0', "000", "000"},         {"São", 5, ' ', "  São", "São  "},
        {"ção", 2, ' ', "çã", "çã"},        {"\xff\xfe", 3, '.', ".??", "??."},
        {"a\xe0", 3, '0', "0a?", "a?0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadLeftTo(c.text, c.width, c.fill), c.left) << c.text << " " << c.width;
        EXPECT_EQ(PadRightTo(c.text, c.width, c.fill), c.right) << c.text << " " << c.width;
    }
}

// "São" has three characters in four UTF-8 bytes. Padded to 5 it takes two blanks and six bytes,
// which become exactly five in the one-byte code page.
TEST(Text, WidthsCountCharactersNotBytes) {
    const std::string padded = PadRightTo("São", 5, ' ');
    EXPECT_EQ(padded, "São  ");
    EXPECT_EQ(CharCount(padded), 5u);
    EXPECT_EQ(Utf8ToCp1252(padded).size(), 5u);
}

TEST(Text, PaddedPiecesJoinedKeepTheirWidths) {
    // A cut lead byte followed by a piece that starts with continuation bytes would otherwise
    // merge into one character.
    const std::string joined = ZeroPadText("c\xe0", 2) + ZeroPadText("\x80\x80", 2);
    EXPECT_EQ(joined, "c???");
    EXPECT_EQ(CharCount(joined), 4u);
}

TEST(Text, ZeroPadding) {
    EXPECT_EQ(ZeroPadText("  42 ", 6), "000042");
    // The sign is padded like any other character, so zeros land in front of it: "-5" at width 4
    // becomes "00-5".
    EXPECT_EQ(ZeroPadInt(4, -5), "00-5");
    EXPECT_EQ(ZeroPadInt(0, 17), "");
    // Too wide a number silently loses its last digits here, 100 turning into 10. Code that must
    // not alter a number has to check its width first.
    EXPECT_EQ(ZeroPadInt(2, 100), "10");
    // INT64_MIN takes 20 characters with its sign, leaving five zeros at width 25; it has no
    // positive counterpart in 64 bits, so it is the value a sign flip would break.
    EXPECT_EQ(ZeroPadInt(25, INT64_MIN), "00000-9223372036854775808");
    EXPECT_EQ(ZeroPadInt(INT_MAX / 1000, 7).size(), static_cast<size_t>(INT_MAX / 1000));
}

TEST(Text, DigitsAndBlanks) {
    EXPECT_EQ(DigitsOnly("18270-000"), "18270000");
    EXPECT_EQ(DigitsOnly("1.234/5-6"), "123456");
    EXPECT_EQ(DigitsOnly("abc"), "");
    // An empty string is not a number, although it contains no character that fails the test.
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("01 3"));
    EXPECT_EQ(SpaceString(3), "   ");
    EXPECT_EQ(SpaceString(-1), "");
    EXPECT_EQ(Trim("\t x \r\n"), "x");
    // Slashes, backslashes and blanks are stripped in whatever mix they end the text. A path made
    // of nothing but separators therefore becomes empty.
    EXPECT_EQ(StripTrailingDelims("C:\\dir\\/ "), "C:\\dir");
    EXPECT_EQ(StripTrailingDelims("//"), "");
}

TEST(Text, RemoveAll) {
    // Removal does not rescan what it joins: taking the middle "ab" out of "aabb" leaves a new
    // "ab", which stays.
    EXPECT_EQ(RemoveAll("aabb", {"ab"}), "ab");
    EXPECT_EQ(RemoveAll("12.345 / 678-(9)", {".", "-", "/", "(", ")", " "}), "123456789");
    // An empty piece matches nothing and is skipped, so it can neither loop forever nor stop "bc"
    // from being removed.
    EXPECT_EQ(RemoveAll("abcabc", {"", "bc"}), "aa");
    EXPECT_EQ(RemoveAll("", {"x"}), "");
    // Longest first: "abc" goes before "ab" can split it.
    EXPECT_EQ(RemoveAll("xabcx", {"ab", "abc"}), "xx");
}

// Positions start at 1. A start before the text still uses up the count: from 0 for 2 covers
// positions 0 and 1, giving "a", and from -5 for 2 ends before the text begins. CopyFrom has no
// count to use up, so -1 returns the whole text.
TEST(Text, SlicesClamp) {
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(Copy("abc", 0, 2), "a");
    EXPECT_EQ(Copy("abc", -5, 2), "");
    EXPECT_EQ(Copy("abc", 1, -1), "");
    EXPECT_EQ(Copy("ãéí", 2, 1), "é");
    EXPECT_EQ(CopyFrom("abc", 4), "");
    EXPECT_EQ(CopyFrom("abc", -1), "abc");
    EXPECT_EQ(LastChars("12345", 2), "45");
    EXPECT_EQ(LastChars("", 1), "");
    EXPECT_EQ(InsertAt("abc", "-", 2), "a-bc");
    EXPECT_EQ(InsertAt("abc", "-", 9), "abc-");
    EXPECT_EQ(InsertAt("abc", "-", -9), "-abc");
}

// Text that is not wholly a number gives 0, and so does one past the int range: 2147483648 is not
// clamped to the maximum. A caller cannot tell such a failure from a real zero.
TEST(Text, ToIntOrZeroNeverThrows) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42},        {" -7 ", -7},
        {"+3", 3},         {"0012", 12},
        {"", 0},           {"12a", 0},
        {"SR", 0},         {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", INT_MIN},
        {"1 2", 0},        {"++1", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ToIntOrZero(text), value) << text;
}

TEST(Text, UpperAsciiOnlyAndLines) {
    EXPECT_EQ(UpperAscii("café ação"), "CAFé AçãO");
    EXPECT_EQ(FlattenLineBreaks("a\r\nb\nc"), "a b c");
    // CR LF, a lone CR and a lone LF each end one line, and the final break does not open a
    // fourth, empty one.
    EXPECT_EQ(SplitLines("a\r\nb\rc\n").size(), 3u);
}

// Every byte value, at every place of an eight-byte word and in the tail: only a to z change.
TEST(Text, UpperAsciiChangesOnlyTheAsciiLettersOfEveryByte) {
    // The 256 byte values fill whole words, so the shift sets the tail: shift 3 leaves three bytes
    // after the last full word, while shifts 0 and 8 leave none.
    for (std::size_t shift = 0; shift < 9; ++shift) {
        std::string text(shift, 'q');
        for (int b = 0; b < 256; ++b)
            text.push_back(static_cast<char>(b));
        std::string expected = text;
        for (char& c : expected) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        }
        EXPECT_EQ(UpperAscii(text), expected) << "shift " << shift;
    }
}

// Every byte value at every place of texts from empty to past two words: only 32 to 126 pass.
TEST(Text, PrintableAsciiTellsEveryByteApart) {
    EXPECT_TRUE(IsPrintableAscii(""));
    for (std::size_t length = 1; length <= 17; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string text(length, 'x');
                text[at] = static_cast<char>(b);
                const bool printable = b >= 32 && b <= 126;
                EXPECT_EQ(IsPrintableAscii(text), printable) << length << " " << at << " " << b;
                // The filler before the tested byte is printable, so the printable run stops
                // exactly at that byte.
                EXPECT_EQ(PrintableAsciiLength(text), printable ? length : at)
                    << length << " " << at << " " << b;
            }
        }
    }
}

TEST(Text, BindOptionalFunction) {
    // Starting from a bogus non-null pointer proves that a failed bind clears it, rather than
    // leaving what was there.
    OptionalFunction f = reinterpret_cast<OptionalFunction>(1);
    EXPECT_FALSE(BindOptionalFunction("inpout32.dll", "Inp32", f));
    EXPECT_EQ(f, nullptr);
    EXPECT_TRUE(BindOptionalFunction("libc.so.6", "strlen", f));
    EXPECT_NE(f, nullptr);
    // Here the library loads but lacks the symbol, a different failure from the missing library
    // above.
    EXPECT_FALSE(BindOptionalFunction("libc.so.6", "NoSuchFunction", f));
}

TEST(Cp1252, RoundTripAndUnencodable) {
    const std::string text = "Ação € “ok” ñ";
    EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(text)), text);
    EXPECT_EQ(Utf8ToCp1252("ç"), "\xe7");
    EXPECT_EQ(Utf8ToCp1252("€"), "\x80");
    EXPECT_EQ(Utf8ToCp1252("✂ 日"), "? ?");
    EXPECT_EQ(Utf8ToCp1252("a\xff\xc3"), "a??");
    // Each of the three bytes is replaced separately, unlike a valid character outside the code
    // page, which costs a single "?" above.
    EXPECT_EQ(Utf8ToCp1252("\xed\xa0\x80"), "???");  // a lone surrogate is not a character
    // This includes the five bytes Windows-1252 leaves undefined, such as 0x81; they too must
    // survive the trip to UTF-8 and back.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

// Text is converted a word at a time up to its first character of more than one byte: one at
// every place, alone and beside another.
TEST(Cp1252, CharactersOfSeveralBytesAnywhere) {
    for (std::size_t at = 0; at <= 18; ++at) {
        std::string text(18, 'a');
        std::string expected = text;
        text.insert(at, "ç");
        expected.insert(at, "\xe7");
        EXPECT_EQ(Utf8ToCp1252(text), expected) << at;
        // Inserting in front of the "ç" keeps the prefix pure ASCII, so the same index is right in
        // both strings although their encodings differ in length.
        text.insert(at, "€\xff");
        expected.insert(at, "\x80?");
        EXPECT_EQ(Utf8ToCp1252(text), expected) << at;
    }
}

TEST(Text, ReportLinesShowControlCharactersEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"DOC 1\r\nCTARECEB updated", "DOC 1\\r\\nCTARECEB updated"},
        {"a\tb\x1b[2Jc\x7f", "a\\tb\\x1b[2Jc\\x7f"},
        {"C1 \xc2\x9b"
         "31m, NBSP \xc2\xa0 kept",
         "C1 \\u009b31m, NBSP \xc2\xa0 kept"},
        {"São João", "São João"},
        {"cut \xe0 and lone \x9b", "cut \\xe0 and lone \\x9b"},
        {"C:\\out\\cb.rem", "C:\\out\\cb.rem"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(EscapeControls(text), shown) << text;
}

// A JSON writer escapes C0 controls but leaves DEL and C1 as they are.
TEST(Text, JsonTextGetsDelAndC1ControlsAsEscapes) {
    // The text is finished JSON, so its existing escapes and quotes pass unchanged. A lone 0xC2
    // before a quote is also left alone: it starts no C1 character, and consuming the quote would
    // break the string.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a\n": "x)"
         "\x7f"
         R"(y"})",
         R"({"a\n": "x\u007fy"})"},
        {"[\"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0\"]", R"(["\u0080\u009b\u009f)"
                                                   "\xc2\xa0\"]"},
        {"[\"S\xc3\xa3o\", \"\xc2\"]", "[\"S\xc3\xa3o\", \"\xc2\"]"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(EscapeJsonControls(text), shown) << text;
}

}  // namespace
}  // namespace wexo
