// Reading the integration table by column name, as the batch does through an SQL cursor:
// text, integer, float and date readers with the cursor's null rules.
#include <gtest/gtest.h>

#include "fixture_files.hpp"
#include "paradox/code_page.hpp"
#include "paradox/sha256.hpp"
#include "paradox/table.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo::paradox {
namespace {

// Checks typed reading of table cells by column name, then the code page decoder and the SHA-256
// function on their own. ReadAll calls Next until it returns false, refilling one Row and storing
// a copy of it each time, so a test can look at records in any order afterwards. Tests that need
// only the first record call Next once instead. The expected values are tied to particular records
// of the fixture tables, so changing those files breaks them.
std::vector<Row> ReadAll(Table& table) {
    std::vector<Row> rows;
    Row row;
    while (table.Next(row))
        rows.push_back(row);
    return rows;
}

class IntegrationTable : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so the table is opened again and
    // reading starts at the first record whatever another test consumed.
    Table table_{testing::ProjectTables() / "zirovuzudadadavizWEXO.DB"};
};

TEST_F(IntegrationTable, ReadsColumnsByNameWithTheirTypes) {
    const std::vector<Row> rows = ReadAll(table_);
    ASSERT_EQ(rows.size(), 5u);
    const Row& first = rows[0];
    EXPECT_EQ(first.AsText("BANCO"), "001");
    // The same cell read as a number loses its leading zeros, 001 becoming 1, so a code whose
    // zeros matter has to be read as text.
    EXPECT_EQ(first.AsInteger("BANCO"), 1);
    EXPECT_EQ(first.AsText("NOME_SACADO"), "JO\u00c3O DA SILVA ARA\u00daJO");
    // Exact comparison is sound here because 1500.75 has a finite binary form.
    EXPECT_EQ(first.AsFloat("VALOR"), 1500.75);
    EXPECT_EQ(first.AsText("VALOR"), "1500.75");
    EXPECT_EQ(first.AsInteger("NUM_PARCELAS"), 1);
    EXPECT_EQ(first.AsInteger("NUM_ARQUIVO"), 12);
    EXPECT_EQ(first.AsDate("VENCIMENTO"), Date::FromYmd(2026, 3, 10));
    EXPECT_EQ(first.AsDate("DATA_NOTA"), Date::FromYmd(2026, 2, 10));
    EXPECT_EQ(first.AsText("INSTRUCOES"), "Sem multa.");
    // Windows-1252 only characters: the en dash (0x96) and the masculine ordinal (0xBA).
    EXPECT_EQ(rows[3].AsText("ENDERECO"), "AV. BEIRA-MAR NORTE, N\u00ba 2000 \u2013 APTO 1204");
    // 3232 bytes of Windows-1252 in a single .MB block: one character each.
    EXPECT_EQ(CharCount(rows[4].AsText("INSTRUCOES")), 3232u);
}

TEST_F(IntegrationTable, NullCellsReadAsEmptyTextZeroAndNoDate) {
    const std::vector<Row> rows = ReadAll(table_);
    const Row& null_row = rows[2];
    for (const char* column :
         {"DIGITO_CONTA", "INSTRUCOES", "BAIRRO", "EMAIL", "TIPO", "F_J", "GERAR_CARNE"}) {
        EXPECT_TRUE(null_row.IsNull(column)) << column;
        EXPECT_EQ(null_row.AsText(column), "") << column;
    }
    for (const char* column : {"VALOR_MORA", "VALOR_DESCONTO", "VALOR_MULTA"}) {
        EXPECT_TRUE(null_row.IsNull(column)) << column;
        EXPECT_EQ(null_row.AsFloat(column), 0.0) << column;
    }
    EXPECT_EQ(null_row.AsInteger("NUM_PARCELAS"), 0);
    EXPECT_EQ(null_row.AsInteger("NUM_ARQUIVO"), 0);
    // Dates have a null of their own, whereas a null number reads as 0 and needs IsNull to be told
    // from a stored zero.
    EXPECT_TRUE(null_row.AsDate("DT_PROTESTO").IsNull());
    // A stored zero is a value, not a null.
    EXPECT_FALSE(rows[0].IsNull("VALOR_DESCONTO"));
    EXPECT_EQ(rows[0].AsFloat("VALOR_DESCONTO"), 0.0);
}

TEST_F(IntegrationTable, ColumnNamesIgnoreCaseAndUnknownOnesAreNamed) {
    Row row;
    ASSERT_TRUE(table_.Next(row));
    EXPECT_EQ(row.AsText("nome_sacado"), row.AsText("NOME_SACADO"));
    EXPECT_EQ(table_.FieldIndex("Vencimento"), 26u);
    // Caught by hand because the message matters too: it must carry the table's path and the
    // column name as the caller wrote it. FAIL ends the test if nothing is thrown.
    try {
        row.AsText("NOSSO_NUMERO");
        FAIL() << "an unknown column was read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  table_.Path().string() + ": no column \"NOSSO_NUMERO\"");
    }
    // A reader that does not suit the column's type throws rather than converting: VALOR holds a
    // number and VENCIMENTO a date.
    EXPECT_THROW(row.AsDate("VALOR"), Error);
    EXPECT_THROW(row.AsInteger("VENCIMENTO"), Error);
}

TEST(MissingMemoFile, ValuesKeptOutsideTheRecordAreUnavailableNotNull) {
    Table table(testing::ProjectTables() / "MEMBRE.DB");
    Row row;
    ASSERT_TRUE(table.Next(row));
    const std::size_t photo = 53;  // a graphic field, 63098 bytes in the missing .MB
    // Equality covers both the kind of value and the size, so the 63098 bytes must be known even
    // though the content cannot be read.
    EXPECT_EQ(row[photo], Value(UnavailableBlob{63098}));
    EXPECT_FALSE(std::holds_alternative<std::monostate>(row[photo]));
}

TEST(CodePage, DecodesTheHighHalfOfEachPage) {
    struct Case {
        int page;
        std::string bytes;
        std::string utf8;
    };
    // Some bytes recur across pages to expose a mix-up: 0xC6 is a box-drawing character in 437 but
    // ã in 850. Unassigned bytes differ as well, 0x81 in 1252 passing through as U+0081 and 0x98
    // in 1251 becoming U+FFFD. Literals are split before a "d" because it would otherwise be read
    // as another digit of the hex escape.
    const std::vector<Case> cases = {
        {437, "\x87\x82\xC6", "\u00e7\u00e9\u255e"},
        {850, "\x87\x82\xC6\xC7", "\u00e7\u00e9\u00e3\u00c3"},
        {860, "\x84\x94\x8E", "\u00e3\u00f5\u00c3"},
        {1252, "\x96\xBA\xE3\x81", "\u2013\u00ba\u00e3\u0081"},
        {852,
         "\x9D\xA2"
         "d\xAB",
         "\u0141\u00f3d\u017a"},
        {1250,
         "\xA3\xF3"
         "d\x9F",
         "\u0141\u00f3d\u017a"},
        {866, "\x8C\xAE\xE1\xAA\xA2\xA0", "\u041c\u043e\u0441\u043a\u0432\u0430"},
        {1251, "\xCC\xEE\xF1\xEA\xE2\xE0\x98", "\u041c\u043e\u0441\u043a\u0432\u0430\ufffd"},
        {437, "plain ASCII", "plain ASCII"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CodePage::FromNumber(c.page).Decodes()) << c.page;
        EXPECT_EQ(CodePage::FromNumber(c.page).ToUtf8(c.bytes), c.utf8) << c.page;
    }
}

TEST(CodePage, APageThatCannotBeDecodedStillReadsAsciiAndNamesItselfOtherwise) {
    for (const int page : {932, 9999, 0}) {
        // FromNumber accepts a number it has no table for; the problem surfaces only when ToUtf8
        // meets a byte outside ASCII.
        const CodePage code_page = CodePage::FromNumber(page);
        EXPECT_FALSE(code_page.Decodes()) << page;
        EXPECT_EQ(code_page.ToUtf8("Rua 7"), "Rua 7");
        try {
            code_page.ToUtf8("S\xE3o");
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // pages.
            ADD_FAILURE() << page << " decoded a byte it cannot";
        } catch (const ValueProblem& problem) {
            EXPECT_EQ(problem.message, "the text is in code page " + std::to_string(page) +
                                           ", which this reader cannot decode");
        }
    }
}

TEST(Sha256, MatchesTheStandardTestVectors) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits in the last block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes fill exactly 15625 blocks of 64, so the padding and length need a block of
    // their own.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace wexo::paradox
