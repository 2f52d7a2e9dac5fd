// Every fixture table, written by other programs, reads back as its expected contents: header
// facts, fields, and every value of every row in block-chain order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture_files.hpp"
#include "paradox/sha256.hpp"
#include "paradox/table.hpp"
#include "util/error.hpp"

namespace wexo::paradox {
namespace {

using nlohmann::json;
using testing::ExpectedContents;
using testing::FolderOf;

// A value in the form the expected-contents files use.
json Expected(const Field& field, const Value& value) {
    // std::visit picks the overload for the kind of value held. The field is carried along because
    // a Bytes value alone does not tell whether it came from a plain bytes field or from a blob.
    struct Visitor {
        const Field& field;
        // An empty field becomes JSON null, which keeps it apart from an empty string or a zero.
        json operator()(std::monostate) const { return nullptr; }
        json operator()(const std::string& text) const { return text; }
        json operator()(std::int64_t integer) const { return integer; }
        json operator()(double number) const { return number; }
        json operator()(bool logical) const { return logical; }
        json operator()(Date date) const { return IsoDate(date); }
        json operator()(TimeOfDay time) const { return IsoTime(time.milliseconds); }
        json operator()(const Timestamp& stamp) const {
            return IsoDate(stamp.date) + "T" + IsoTime(stamp.milliseconds);
        }
        json operator()(const Bytes& bytes) const {
            // Blob contents are compared by size and SHA-256 digest, so the expected file need not
            // hold them. Only a plain bytes field is written out in full, as hex.
            if (field.type != FieldType::Bytes) {
                return {{"size", bytes.data.size()}, {"sha256", Sha256Hex(bytes.data)}};
            }
            std::string hex;
            for (const char c : bytes.data) {
                static constexpr char kDigits[] = "0123456789abcdef";
                // Without the cast, a byte above 0x7F could be negative where char is signed and
                // would index before the digits. 0xE1 gives "e1".
                hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
                hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
            }
            return {{"hex", hex}};
        }
        json operator()(UnavailableBlob blob) const {
            return {{"missing_blob_file", true}, {"length_in_pointer", blob.length_in_pointer}};
        }
    };
    return std::visit(Visitor{field}, value);
}

// Each name here needs an expected.json with the same stem in the same folder, and also becomes
// part of a test name.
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

class FixtureTable : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        folder_ = FolderOf(GetParam());
        // Skipping in SetUp also keeps the test body from running, so the bodies can rely on
        // folder_ and expected_ being filled. The expected contents are read only after this
        // check.
        if (folder_.empty()) GTEST_SKIP() << GetParam() << " is in neither test data folder";
        expected_ = ExpectedContents(folder_ / GetParam());
    }
    std::filesystem::path folder_;
    json expected_;
};

TEST_P(FixtureTable, HeaderAndFieldsMatch) {
    Table table(folder_ / GetParam());
    const json& h = expected_["header"];
    EXPECT_EQ(table.Header().record_size, h["record_size"]);
    EXPECT_EQ(table.Header().header_size, h["header_size"]);
    EXPECT_EQ(table.Header().file_type, h["file_type"]);
    EXPECT_EQ(table.Header().block_size, h["block_size"]);
    EXPECT_EQ(table.Header().num_records, h["num_records"]);
    EXPECT_EQ(table.Header().num_fields, h["num_fields"]);
    EXPECT_EQ(table.Header().primary_key_fields, h["primary_key_fields"]);
    EXPECT_EQ(table.Header().file_version_id, h["file_version_id"]);
    // A header without a code page is expected as null, not as a missing key or a zero.
    EXPECT_EQ(table.Header().code_page ? json(*table.Header().code_page) : json(nullptr),
              h["code_page"]);
    EXPECT_EQ(table.TextCodePage().Name(), h["text_decoded_as"]);
    EXPECT_EQ(table.Header().table_name, h["table_name_in_header"]);

    json blocks = json::array();
    json counts = json::array();
    for (const ChainBlock& block : table.Chain()) {
        blocks.push_back(block.number);
        counts.push_back(block.records);
    }
    // A key missing from the expected file counts as an empty list, so a table without data blocks
    // passes only if its chain is empty too.
    EXPECT_EQ(blocks, h.value("data_blocks_in_chain", json::array()));
    EXPECT_EQ(counts, h.value("records_per_block_in_chain", json::array()));

    json fields = json::array();
    for (const Field& field : table.Fields()) {
        // The optional keys are added only for the types that have them. Since the whole arrays
        // are compared, a key too many fails just like a wrong value, and so does a different
        // field order.
        json entry = {{"name", field.name},
                      {"type", FieldTypeName(field.type)},
                      {"type_code", static_cast<int>(field.type)},
                      {"size", field.size}};
        if (field.type == FieldType::Bcd) entry["decimals"] = field.decimals;
        if (IsBlobType(field.type)) entry["bytes_in_record"] = field.LeaderSize();
        fields.push_back(entry);
    }
    EXPECT_EQ(fields, expected_["fields"]);
}

TEST_P(FixtureTable, RowsMatchInChainOrder) {
    Table table(folder_ / GetParam());
    const json& rows = expected_["rows"];
    Row row;
    std::size_t index = 0;
    while (table.Next(row)) {
        // Must stop the test: reading a constant JSON array past its end, as done below, is
        // undefined.
        ASSERT_LT(index, rows.size()) << "more rows than expected";
        json actual = json::array();
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Value i of a row belongs to field i of the table, and the field decides how bytes
            // are written.
            actual.push_back(Expected(table.Fields()[i], row[i]));
        }
        EXPECT_EQ(actual, rows[index]) << "row " << index + 1;
        ++index;
    }
    // Catches a table that ends too early, which the loop alone would let pass.
    EXPECT_EQ(index, rows.size());

    json storage = json::array();
    for (const BlobStorage seen : table.StorageSeen())
        storage.push_back(BlobStorageName(seen));
    // Sorting makes the result independent of the order in which StorageSeen lists the kinds, so
    // the expected list must be in alphabetical order.
    std::sort(storage.begin(), storage.end());
    EXPECT_EQ(storage, expected_["header"].value("blob_storage_seen", json::array()));
}

TEST_P(FixtureTable, RewindReadsTheSameRowsAgain) {
    Table table(folder_ / GetParam());
    std::vector<std::vector<Value>> first;
    Row row;
    while (table.Next(row))
        first.push_back(row.Values());
    // Called after Next has returned false, so this also checks that a table read to its end can
    // start over.
    table.Rewind();
    std::vector<std::vector<Value>> second;
    while (table.Next(row))
        second.push_back(row.Values());
    EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(Paradox, FixtureTable, ::testing::ValuesIn(kTables), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "bytes.db"
        // becomes "bytes_db". Two tables whose names differ only in punctuation would clash. The
        // cast is needed because isalnum is undefined for negative values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(EncryptedTable, IsRefusedNamingTheFile) {
    const std::filesystem::path folder = FolderOf("encrypted.db");
    if (folder.empty()) GTEST_SKIP() << "encrypted.db is not in the shared fixtures";
    try {
        // The constructor itself must refuse the table, before any row is asked for.
        Table table(folder / "encrypted.db");
        FAIL() << "an encrypted table was opened";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  (folder / "encrypted.db").string() +
                      ": the table is password-protected (encrypted); encrypted tables cannot be "
                      "read");
    }
}

TEST(MissingMemoFile, IsAWarningAndTheLongMemosAreUnavailable) {
    Table table(FolderOf("MEMBRE.DB") / "MEMBRE.DB");
    ASSERT_EQ(table.Warnings().size(), 1u);
    EXPECT_NE(table.Warnings()[0].find("MEMBRE.MB not found"), std::string::npos);
    // The path converts to false when no memo file was found, even though the table itself opened.
    EXPECT_FALSE(table.MemoFilePath());
}

TEST(CompanionFiles, AreFoundWhateverTheirCase) {
    const std::filesystem::path folder = FolderOf("empty.db");
    if (folder.empty()) GTEST_SKIP() << "empty.db is not in the shared fixtures";
    Table lower(folder / "empty.db");
    // The table is in lower case here and in upper case below, and each must find companions
    // written in its own case.
    EXPECT_EQ(lower.MemoFilePath(), folder / "empty.mb");
    const std::filesystem::path upper_folder = FolderOf("CUSTOMER.DB");
    if (upper_folder.empty()) GTEST_SKIP() << "CUSTOMER.DB is not in the shared fixtures";
    // The comparison includes the order, so the memo file must come before the index.
    EXPECT_EQ(CompanionFiles(upper_folder / "CUSTOMER.DB"),
              (std::vector<std::filesystem::path>{upper_folder / "CUSTOMER.MB",
                                                  upper_folder / "CUSTOMER.PX"}));
}

}  // namespace
}  // namespace wexo::paradox
