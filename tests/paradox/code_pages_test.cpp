// Tables whose header names a code page other than the Brazilian ones: copies of a real table
// (country.db, code page 850) with the header's code page word and one text cell rewritten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixture_files.hpp"
#include "paradox/table.hpp"
#include "util/error.hpp"

namespace wexo::paradox {
namespace {

namespace fs = std::filesystem;
using testing::FolderOf;
using testing::ReadWholeFile;

constexpr std::size_t kCodePageWord = 0x6A;

class CodePageTable : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FolderOf("country.db").empty()) GTEST_SKIP() << "country.db is not available";
        original_ = ReadWholeFile(FolderOf("country.db") / "country.db");
        folder_ = fs::temp_directory_path() / ("wexo-codepage-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // country.db stored in `page`, its first country's name ("Argentina", nine bytes) replaced
    // by `name`, nine bytes of that page.
    fs::path CopyIn(int page, const std::string& name) const {
        std::string bytes = original_;
        bytes[kCodePageWord] = static_cast<char>(page & 0xFF);
        bytes[kCodePageWord + 1] = static_cast<char>(page >> 8);
        const std::size_t at = bytes.find("Argentina");
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(name.size(), 9u);
        bytes.replace(at, name.size(), name);
        const fs::path db = folder_ / ("country" + std::to_string(page) + ".db");
        std::ofstream(db, std::ios::binary) << bytes;
        return db;
    }

    std::string original_;
    fs::path folder_;
};

TEST_F(CodePageTable, TextInTheCodePagesOfOtherInstallationsReadsAsItsCharacters) {
    struct Case {
        int page;
        std::string stored;
        std::string read;
    };
    const Case cases[] = {
        {852,
         "\x9D\xA2"
         "d\xAB \xBE\xA2\x88w",
         "Łódź żółw"},
        {1250,
         "\xA3\xF3"
         "d\x9F \xBF\xF3\xB3w",
         "Łódź żółw"},
        {866, "\x80\xE0\xA3\xA5\xAD\xE2\xA8\xAD\xA0", "Аргентина"},
        {1251, "\xC0\xF0\xE3\xE5\xED\xF2\xE8\xED\xE0", "Аргентина"},
    };
    for (const Case& c : cases) {
        Table table(CopyIn(c.page, c.stored));
        EXPECT_EQ(table.TextCodePage().Name(), "cp" + std::to_string(c.page));
        Row row;
        ASSERT_TRUE(table.Next(row)) << c.page;
        EXPECT_EQ(row.AsText("Name"), c.read) << c.page;
        EXPECT_EQ(row.AsText("Capital"), "Buenos Aires") << c.page;
    }
}

TEST_F(CodePageTable, AnUnknownCodePageIsRefusedOnlyWhereATextNeedsIt) {
    // Plain ASCII text (and numbers) read in a code page nobody can decode.
    Table readable(CopyIn(9999, "Argentine"));
    Row row;
    int rows = 0;
    while (readable.Next(row))
        ++rows;
    EXPECT_EQ(rows, 18);

    Table table(CopyIn(9999, "Argentin\xE1"));
    try {
        table.Next(row);
        ADD_FAILURE() << "a text in an unknown code page was decoded";
    } catch (const Error& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                "field \"Name\": the text is in code page 9999, which this reader cannot decode"),
            std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace wexo::paradox
