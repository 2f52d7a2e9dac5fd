// The listings of the inspection command: JSON equal to the expected-contents files, and the
// plain-text form.
#include <gtest/gtest.h>

#include <sstream>

#include "fixture_files.hpp"
#include "paradox/listing.hpp"
#include "util/error.hpp"

namespace wexo::paradox {
namespace {

using nlohmann::json;

// Writes fixture tables through the two listing functions into string streams and checks what
// arrives there. The names below drive the JSON test, where a table's output is parsed and matched
// with an expected document loaded for the same path; the plain-text tests open single tables and
// look for exact pieces of the listing. Both functions return their warnings apart from the
// written text, so warnings are checked separately, and MEMBRE.DB must give exactly one in either
// form.
const std::vector<std::string> kTables = {"AMOUNT.DB",
                                          "CUSTOMER.DB",
                                          "FILMS.DB",
                                          "MEMBRE.DB",
                                          "ORDERS.DB",
                                          "PCL.DB",
                                          "TypSammlung.DB",
                                          "bytes.db",
                                          "country.db",
                                          "date7.db",
                                          "empty.db",
                                          "fmemo.db",
                                          "graphic240.db",
                                          "logical.db",
                                          "long.db",
                                          "tblsttes.DB",
                                          "time.db",
                                          "timestamp.db",
                                          "zirovuzudadadavizWEXO.DB"};

TEST(TableJson, IsTheExpectedContentsOfEveryFixtureTable) {
    for (const std::string& name : kTables) {
        const std::filesystem::path folder = testing::FolderOf(name);
        if (folder.empty()) continue;  // a shared table where the shared folder is absent
        json expected = testing::ExpectedContents(folder / name);
        // What the expected files say about how they were made, not about the table.
        for (const char* key : {"decoded_with", "notes", "pxlib_messages"})
            expected.erase(key);
        std::ostringstream out;
        const std::vector<std::string> warnings = WriteTableJson(folder / name, out);
        // Comparing parsed values leaves key order and spacing free, while malformed JSON or stray
        // text after the document makes the parse throw and fails the test.
        EXPECT_EQ(json::parse(out.str()), expected) << name;
        EXPECT_EQ(warnings.size(), name == "MEMBRE.DB" ? 1u : 0u) << name;
    }
}

TEST(TableJson, ADamagedTableWritesNothing) {
    std::ostringstream out;
    EXPECT_THROW(WriteTableJson(testing::ProjectTables() / "NOSUCH.DB", out), Error);
    // The exception alone is not enough: a writer that sent even an opening brace before failing
    // would leave half a document in the caller's stream.
    EXPECT_EQ(out.str(), "");
}

TEST(TableListing, ShowsFactsFieldsAndRecords) {
    const std::filesystem::path films = testing::ProjectTables() / "FILMS.DB";
    std::ostringstream out;
    EXPECT_TRUE(WriteTableListing(films, out).empty());
    // Only a prefix is pinned. It ends at the heading of record 2, so the header, the field list,
    // all of record 1 and the blank line between records are held exactly.
    const std::string expected_start =
        "Table: " + films.string() + "\n" +
        "Paradox 3.0 table, keyed on 1 field(s), cp437 text, 36 record(s) in 4 block(s) of 1024 "
        "bytes\n" +
        "Memo file: none\n" + "\n" + "Fields:\n" + "   1  Film # (alpha, 5 bytes)\n" +
        "   2  Film Title (alpha, 30 bytes)\n" + "   3  # in Stock (short, 2 bytes)\n" +
        "   4  Actors (alpha, 20 bytes)\n" + "   5  Category (alpha, 9 bytes)\n" +
        "   6  Year (number, 8 bytes)\n" + "   7  Rating (alpha, 2 bytes)\n" +
        "   8  Rental Fee (currency, 8 bytes)\n" + "   9  # of Copies (short, 2 bytes)\n" + "\n" +
        "Record 1\n" + "  Film #: A1001\n" + "  Film Title: It Happened One Night\n" +
        "  # in Stock: 15\n" + "  Actors: C.Gable,C.Colbert\n" + "  Category: Classics\n" +
        "  Year: 1934\n" + "  Rating: G\n" + "  Rental Fee: 2\n" + "  # of Copies: 20\n" + "\n" +
        "Record 2\n";
    // A listing shorter than the prefix fails the comparison instead of throwing, because substr
    // stops at the end of the string.
    EXPECT_EQ(out.str().substr(0, expected_start.size()), expected_start);
    // Together with the next check this ties the records written to the 36 announced in the
    // header.
    EXPECT_NE(out.str().find("\nRecord 36\n"), std::string::npos);
    EXPECT_EQ(out.str().find("\nRecord 37\n"), std::string::npos);
}

TEST(TableListing, WritesNullsMemosAndMissingValuesVisibly) {
    std::ostringstream integration;
    WriteTableListing(testing::ProjectTables() / "zirovuzudadadavizWEXO.DB", integration);
    // The doubled backslashes expect a line break inside a memo to be printed as the four
    // characters \r\n, which keeps a value on one line.
    EXPECT_NE(
        integration.str().find("\n  INSTRUCOES: Parcela 3 de 12 do carn\u00ea.\\r\\nAp\u00f3s o "
                               "vencimento cobrar juros de 0,033% ao dia.\\r\\nN\u00e3o "
                               "aceitar pagamento em cheque.\n"),
        std::string::npos);
    // The word (null) keeps a null apart from an empty text, which would print nothing after the
    // colon.
    EXPECT_NE(integration.str().find("\n  BAIRRO: (null)\n"), std::string::npos);

    std::ostringstream membre;
    const std::vector<std::string> warnings =
        WriteTableListing(testing::ProjectTables() / "MEMBRE.DB", membre);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(membre.str().find("\n  Photo: (unavailable: 63098 bytes in the missing .MB file)\n"),
              std::string::npos);
}

}  // namespace
}  // namespace wexo::paradox
