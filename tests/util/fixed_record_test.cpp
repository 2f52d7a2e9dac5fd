#include "util/fixed_record.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "util/cp1252.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

TEST(FixedRecord, BuildsFieldsInOrder) {
    FixedRecord r("sample", 24);
    r.Lit(1, 3, "001")
        .Num(4, 7, 42)
        .Num(8, 10, "12345")
        .Alpha(11, 14, "ab")
        .Spaces(15, 15)
        .Zeros(16, 17)
        .Cents(18, 20, Money::FromDouble(1.235), "Valor")
        .Fitted(21, 22, "X ")
        .AsStored(23, 24, "S", Picture::Alphanumeric);
    EXPECT_EQ(r.Finish(), "0010042123ab   00124X S ");
}

TEST(FixedRecord, WidthsCountCharactersAndLinesAreJoined) {
    FixedRecord r("accents", 8);
    r.Alpha(1, 5, "São").Alpha(6, 8, "a\r\nb");
    EXPECT_EQ(r.Finish(), "São  a b");
    // One blank for each line break, CR LF included, whatever the field's picture.
    FixedRecord q("breaks", 11);
    q.Num(1, 3, "1\n2").Fitted(4, 6, "a\rb").Num(7, 11, "1\r\n2");
    EXPECT_EQ(q.Finish(), "1 2a b001 2");
}

TEST(FixedRecord, ControlCharactersBecomeBlanks) {
    FixedRecord r("controls", 8);
    r.Alpha(1, 5, std::string("N\0\x1A\t\x1B", 5))
        .Fitted(6, 7,
                "\x7F"
                "x")
        .Num(8, 8, "\x01");
    EXPECT_EQ(r.Finish(), std::string("N") + "    " + " x" + " ");
}

// U+0080 to U+009F are control characters too: one blank each, never a byte the code page does
// not define. The no-break space and letters of the same block are kept.
TEST(FixedRecord, C1ControlCharactersBecomeBlanks) {
    FixedRecord r("C1 controls", 9);
    r.Alpha(1, 6,
            "a\xC2\x81"
            "b\xC2\x9F\xC2\xA0\xC3\xA9")
        .Num(7, 8, "\xC2\x85")
        .Fitted(9, 9, "\xC2\x90");
    const std::string record = r.Finish();
    EXPECT_EQ(record, "a b \xC2\xA0\xC3\xA9" + std::string("0 ") + " ");
    EXPECT_EQ(Utf8ToCp1252(record), "a b \xA0\xE9" + std::string("0 ") + " ");
}

TEST(FixedRecord, MisuseNamesRecordAndPositions) {
    using Step = std::function<void(FixedRecord&)>;
    const std::pair<const char*, Step> cases[] = {
        {"positions 3-4: field should start at 2",
         [](FixedRecord& r) { r.Num(1, 1, 0).Num(3, 4, 0); }},
        {"positions 1-1: field should start at 3",
         [](FixedRecord& r) { r.Num(1, 2, 0).Num(1, 1, 0); }},
        {"positions 9-12: outside the record of 10",
         [](FixedRecord& r) { r.Spaces(1, 8).Spaces(9, 12); }},
        {"positions 1-3: value \"01\" is not 3", [](FixedRecord& r) { r.Lit(1, 3, "01"); }},
        {"positions 1-2: value \"abc\" is not 2", [](FixedRecord& r) { r.Fitted(1, 2, "abc"); }},
        {"record ends at 4, expected 10", [](FixedRecord& r) { r.Spaces(1, 4).Finish(); }},
    };
    for (const auto& [message, step] : cases) {
        FixedRecord r("rec", 10);
        try {
            step(r);
            ADD_FAILURE() << message;
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("rec", 0), 0u) << e.what();
        }
    }
}

TEST(FixedRecord, NegativeNumbersAreRefused) {
    // Also an amount that would round to zero cents, shown with all its decimals.
    for (const auto& [raw, shown] : {std::pair<std::int64_t, const char*>{-100, "-0,01"},
                                     {-1, "-0,0001"},
                                     {-123456789, "-12.345,6789"}}) {
        FixedRecord r("rec", 10);
        try {
            r.Cents(1, 10, Money::FromRaw(raw), "ValorDocumento");
            ADD_FAILURE() << shown;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Valor negativo não é aceito: ValorDocumento ") + shown);
        }
    }
    FixedRecord q("rec", 10);
    EXPECT_THROW(q.Num(1, 10, int64_t{-1}), Error);
    FixedRecord big("rec", 4);
    EXPECT_THROW(big.Cents(1, 4, Money::FromCents(10000), "ValorDocumento"), Error);
    FixedRecord fits("rec", 4);
    EXPECT_EQ(fits.Cents(1, 4, Money::FromCents(9999), "ValorDocumento").Finish(), "9999");
}

// A number is never cut to its field: a sequence number would repeat, a count would lie.
TEST(FixedRecord, NumbersWiderThanTheirFieldAreRefusedNamingTheField) {
    struct Case {
        std::int64_t value;
        const char* field_name;
        const char* message;  // empty: the number fits
    };
    const Case cases[] = {
        {99999, nullptr, ""},
        {0, nullptr, ""},
        {100000, nullptr,
         "Número 100000 não cabe no arquivo remessa (no máximo 5 dígitos: seq, posições 3 a 7)"},
        {12345, "NumeroArquivo", ""},
        {1234567, "NumeroArquivo",
         "NumeroArquivo 1234567 não cabe no arquivo remessa (no máximo 5 dígitos: seq, posições "
         "3 a 7)"},
        {INT64_MAX, nullptr,
         "Número 9223372036854775807 não cabe no arquivo remessa (no máximo 5 dígitos: seq, "
         "posições 3 a 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FixedRecord r("seq", 7);
        r.Lit(1, 2, "AB");
        try {
            if (c.field_name != nullptr) {
                r.Num(3, 7, c.value, c.field_name);
            } else {
                r.Num(3, 7, c.value);
            }
            EXPECT_STREQ(c.message, "");
            EXPECT_EQ(r.Finish(), "AB" + ZeroPadInt(5, c.value));
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(FixedRecord, StrayUtf8BytesCannotJoinNeighbouringFields) {
    // "\xC3" ends one field and "\xA9" starts the next: joined they would read as one "é" and
    // the record would lose a character.
    FixedRecord r("rec", 6);
    r.Alpha(1, 2, "a\xC3")
        .Alpha(3, 4,
               "\xA9"
               "b")
        .Alpha(5, 6, "\xC3\xA9");
    const std::string record = r.Finish();
    EXPECT_EQ(record, "a??b\xC3\xA9 ");
    EXPECT_EQ(CharCount(record), 6u);
}

// The characters a field takes from value, written plainly one character at a time: line breaks
// joined into one blank, controls (C0, DEL, C1) as blanks, a byte that starts no whole
// character as "?", the first width characters, filled on the side away from the text.
std::string FieldByCharacters(std::string value, std::size_t width, char fill, bool right) {
    value = FlattenLineBreaks(value);
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < value.size() && chars < width; ++chars) {
        const auto lead = static_cast<unsigned char>(value[i]);
        std::size_t len = lead >= 0xF0 && lead <= 0xF4   ? 4
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                                                         : 1;
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= value.size() || (static_cast<unsigned char>(value[i + k]) & 0xC0) != 0x80)
                len = 1;
        }
        if (lead < 0x20 || lead == 0x7F) {
            out += ' ';
        } else if (len == 1 && lead >= 0x80) {
            out += '?';
        } else if (lead == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0) {
            out += ' ';
        } else {
            out += value.substr(i, len);
        }
        i += len;
    }
    const std::string pad(width - chars, fill);
    return right ? pad + out : out + pad;
}

// Values of every kind of character at every place of a word, against the field built one
// character at a time: a record is copied eight bytes at a time where its text allows.
TEST(FixedRecord, FieldsMatchTheirCharacters) {
    const std::vector<std::string> pieces = {
        "a",    "Z", "7", " ", "~",        "\r",   "\n",       "\r\n", "\t",   "\x7F",
        "\x1F", "é", "ç", "€", "\xC2\x85", "\xC3", "\xE2\x82", "\xA9", "\xFF", "日"};
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        std::string value;
        const std::size_t pieces_in = random() % 24;
        for (std::size_t k = 0; k < pieces_in; ++k) {
            // Mostly letters, as real values are.
            value += random() % 3 != 0 ? pieces[random() % 3] : pieces[random() % pieces.size()];
        }
        const int width = 1 + static_cast<int>(random() % 20);
        FixedRecord r("sample", 2 * width + 1);
        r.Alpha(1, width, value)
            .Num(width + 1, 2 * width, value)
            .Lit(2 * width + 1, 2 * width + 1, "x");
        const auto w = static_cast<std::size_t>(width);
        EXPECT_EQ(r.Finish(), FieldByCharacters(value, w, ' ', false) +
                                  FieldByCharacters(value, w, '0', true) + "x")
            << "value \"" << EscapeControls(value) << "\" width " << width;
    }
}

}  // namespace
}  // namespace wexo
