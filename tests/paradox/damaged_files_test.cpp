// Damaged tables: every fault gives a wexo::Error naming the file and what is wrong, never a
// crash, a hang or a read outside a buffer (the sanitizer build runs these too). The damaged
// copies are made here from the real fixture files.
#include <gtest/gtest.h>

#include <unistd.h>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixture_files.hpp"
#include "paradox/table.hpp"
#include "util/error.hpp"

namespace wexo::paradox {
namespace {

using testing::FolderOf;
using testing::ProjectTables;
using testing::ReadWholeFile;

// Opens the table and reads it to its end. Errors from the constructor and from Next both reach
// the caller, so a test need not know at which stage a fault is noticed.
std::vector<std::vector<Value>> ReadAllValues(const std::filesystem::path& db) {
    Table table(db);
    std::vector<std::vector<Value>> rows;
    Row row;
    while (table.Next(row))
        rows.push_back(row.Values());
    return rows;
}

// Replaces whatever the path held before. The stream closes when the function returns, so a Table
// opened afterwards sees all the bytes.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first: 2000 is 0x07D0 and is stored as D0 07. It overwrites two bytes in place, so at +
// 1 must lie inside the string.
void PutLe16(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

// The low half goes first, so 0x000100FF is stored as FF 00 01 00.
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    PutLe16(bytes, at, static_cast<int>(value & 0xFFFF));
    PutLe16(bytes, at + 2, static_cast<int>(value >> 16));
}

// A scratch folder of its own for each test, removed afterwards.
class DamagedTable : public ::testing::Test {
  protected:
    // The process id and test name in the path keep tests that run side by side out of each
    // other's files. A folder left by an earlier process with the same id is removed first, since
    // copy_file fails when its target exists.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Memory-backed when the system has such a folder: these tests rewrite files thousands
        // of times.
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        folder_ = base / ("wexo-paradox-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Copies the table (and its .MB when asked) into the scratch folder.
    std::filesystem::path Copy(const std::filesystem::path& folder, const std::string& db,
                               const std::string& mb = "") {
        std::filesystem::copy_file(folder / db, folder_ / db);
        if (!mb.empty()) std::filesystem::copy_file(folder / mb, folder_ / mb);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        return folder_ / db;
    }

    // The error message of reading db completely; fails the test when it reads without one.
    std::string ErrorOf(const std::filesystem::path& db) {
        // Callers compare the returned text themselves, so a table that reads cleanly fails twice:
        // here, and against the empty string returned below. ADD_FAILURE is used because FAIL
        // returns without a value and does not compile in a function that returns a string.
        try {
            ReadAllValues(db);
        } catch (const Error& error) {
            return error.what();
        }
        ADD_FAILURE() << db << " was read without an error";
        return {};
    }

    // Reading db either gives an error naming one of the table's files or the original rows.
    void ExpectErrorOrOriginal(const std::filesystem::path& db,
                               const std::vector<std::vector<Value>>& original,
                               const std::string& context) {
        try {
            // Silent changes are what this check is after: a damaged file may still read, but only
            // if every row equals the original.
            EXPECT_EQ(ReadAllValues(db), original) << context << ": changed rows without an error";
        } catch (const Error& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this is a
            // starts-with test. It asks for the folder alone, because the fault may be reported
            // against either the table or its memo file.
            EXPECT_EQ(message.rfind(folder_.string() + "/", 0), 0u)
                << context << ": the message names no file: " << message;
        }
    }

    std::filesystem::path folder_;
};

const std::string kIntegration = "zirovuzudadadavizWEXO.DB";
const std::string kIntegrationMemo = "zirovuzudadadavizWEXO.MB";

// FILMS.DB: 3.0 table, header 305 bytes, 1 KB blocks, chain 1-2-3-4 and an unused block 5,
// records of 86 bytes in 9 fields.
constexpr std::size_t kFilmsHeader = 305;
constexpr std::size_t kFilmsBlock = 1024;

// Block numbers start at 1: block 1 begins at byte 305 and block 5 at 305 + 4 * 1024 = 4401.
// Adding one more block gives 5425, the size of the whole file.
std::size_t FilmsBlock(int number) {
    return kFilmsHeader + (number - 1) * kFilmsBlock;
}

// The lengths at which to cut a file: every length in [from, to), every 61st elsewhere.
std::vector<std::uintmax_t> CutLengths(std::uintmax_t size, std::uintmax_t from,
                                       std::uintmax_t to) {
    std::vector<std::uintmax_t> lengths;
    // The test comes before the decrement, so the first length is size - 1 and the last is 0. The
    // order must stay descending: callers shrink one file in place, and growing it again would
    // bring back zeros instead of the original bytes.
    for (std::uintmax_t length = size; length-- > 0;) {
        if ((length >= from && length < to) || length % 61 == 0) lengths.push_back(length);
    }
    return lengths;
}

TEST_F(DamagedTable, EveryTruncationOfTheTableFileIsAnErrorUnlessOnlyUnusedBlocksGo) {
    struct Case {
        std::string name;
        std::uintmax_t chain_end;  // the last block of the chain ends here
        std::uintmax_t dense_to;   // cut at every length below this, at most above
    };
    // The integration table's one block ends the file (its 5 records end at byte 4254);
    // FILMS.DB's block 5 is outside the chain.
    for (const Case& c :
         {Case{kIntegration, 18432, 4254 + 16}, Case{"FILMS.DB", FilmsBlock(5), 5425}}) {
        const std::filesystem::path db = Copy(ProjectTables(), c.name);
        // The integration table is copied without its memo file here. The reference rows are read
        // in that same state, so both sides of the later comparison hold the same unavailable
        // memos.
        const auto original = ReadAllValues(db);
        // Shrinking one copy step by step: each length is read as a file of its own.
        for (const std::uintmax_t length :
             CutLengths(std::filesystem::file_size(db), 0, c.dense_to)) {
            std::filesystem::resize_file(db, length);
            // From this length up, no byte of a chained block is missing. FILMS.DB cut to 4401 has
            // lost all of block 5 and must still give its original rows, while at 4400 the last
            // byte of block 4 is gone and an error is due.
            if (length >= c.chain_end) {
                EXPECT_EQ(ReadAllValues(db), original) << c.name << " cut to " << length;
                continue;
            }
            const std::string message = ErrorOf(db);
            // There is no memo file in the folder that could be at fault, so the message must
            // begin with the table's own path.
            EXPECT_EQ(message.rfind(db.string() + ": ", 0), 0u) << length << ": " << message;
        }
        std::filesystem::remove(db);
    }
}

TEST_F(DamagedTable, EveryTruncationOfTheMemoFileIsAnErrorUntilThePaddingGoes) {
    const std::filesystem::path db = Copy(ProjectTables(), kIntegration, kIntegrationMemo);
    const auto original = ReadAllValues(db);
    const std::filesystem::path mb = folder_ / kIntegrationMemo;
    // Block 1 shares its slots between two memos; block 2 holds a 3,232-byte memo from byte 9;
    // the zeros after it are padding.
    const std::uintmax_t used = 8192 + 9 + 3232;
    // Every length from 4096 up to just past the last memo byte is tried, and every 61st
    // elsewhere.
    for (const std::uintmax_t length :
         CutLengths(std::filesystem::file_size(mb), 4096, used + 16)) {
        std::filesystem::resize_file(mb, length);
        // The last memo ends at 8192 + 9 + 3232 = 11433. Cuts from there up only shorten the
        // padding, so all rows must come back unchanged.
        if (length >= used) {
            EXPECT_EQ(ReadAllValues(db), original) << "memo file cut to " << length;
            continue;
        }
        const std::string message = ErrorOf(db);
        // The memo file's path may stand in the middle of the message, since a fault met while
        // reading a value is reported after the table, record and field. That is why this looks
        // for the path anywhere instead of at the start.
        EXPECT_NE(message.find(mb.string() + ": "), std::string::npos) << length << ": " << message;
    }
}

TEST_F(DamagedTable, EveryTruncationOfASmallTableOfEveryTypeIsSafe) {
    const std::filesystem::path shared = FolderOf("TypSammlung.DB");
    if (shared.empty()) GTEST_SKIP() << "TypSammlung.DB is not in the shared fixtures";
    const std::filesystem::path db = Copy(shared, "TypSammlung.DB", "TypSammlung.MB");
    // Read before the first cut, while both files are whole, because every later result is
    // compared with these rows.
    const auto original = ReadAllValues(db);
    const std::filesystem::path mb = folder_ / "TypSammlung.MB";
    for (std::uintmax_t length = std::filesystem::file_size(mb); length-- > 0;) {
        std::filesystem::resize_file(mb, length);
        // No boundary between used and unused bytes is worked out for this table, so each length
        // may give either an error or the original rows.
        ExpectErrorOrOriginal(db, original, "memo file cut to " + std::to_string(length));
    }
    for (std::uintmax_t length = std::filesystem::file_size(db); length-- > 0;) {
        std::filesystem::resize_file(db, length);
        ExpectErrorOrOriginal(db, original, "table file cut to " + std::to_string(length));
    }
}

// Random bytes changed at random places, the same ones on every run. A flip may leave a valid
// table (a changed letter), so rows may differ; the reader must only stay inside its files.
TEST_F(DamagedTable, RandomByteFlipsNeverCrashOrHang) {
    // An empty mb means that the table has no memo file to copy or damage.
    struct Source {
        std::filesystem::path folder;
        std::string db;
        std::string mb;
    };
    std::vector<Source> sources = {{ProjectTables(), "FILMS.DB", ""},
                                   {ProjectTables(), "PCL.DB", ""},
                                   {ProjectTables(), "MEMBRE.DB", ""},
                                   {ProjectTables(), kIntegration, kIntegrationMemo}};
    for (const auto& [db, mb] :
         {std::pair<std::string, std::string>{"TypSammlung.DB", "TypSammlung.MB"},
          {"CUSTOMER.DB", "CUSTOMER.MB"},
          {"graphic240.db", "graphic240.mb"},
          {"fmemo.db", "fmemo.mb"},
          {"timestamp.db", ""}}) {
        const std::filesystem::path shared = FolderOf(db);
        // Tables missing from both fixture folders are left out quietly, so the test still runs on
        // the project's own tables.
        if (!shared.empty()) sources.push_back({shared, db, mb});
    }
    // One generator serves all sources in turn. Adding, removing or lacking a table therefore
    // changes the flips of every table after it, which matters when repeating a failure by its
    // round number.
    std::mt19937 random(20261215);
    for (const Source& source : sources) {
        const std::string db_bytes = ReadWholeFile(source.folder / source.db);
        const std::string mb_bytes =
            source.mb.empty() ? "" : ReadWholeFile(source.folder / source.mb);
        for (int round = 0; round < 150; ++round) {
            // Most flips go to the header and the first records, where the structure lives.
            const bool in_memo = !mb_bytes.empty() && round % 3 == 2;
            std::string bytes = in_memo ? mb_bytes : db_bytes;
            // Even rounds stay within the first 2600 bytes and odd rounds use the whole file.
            // Since this parity is independent of the choice above, the memo file gets both kinds:
            // round 2 hits its start, round 5 any part of it.
            const std::size_t span =
                round % 2 == 0 ? std::min<std::size_t>(bytes.size(), 2600) : bytes.size();
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                // The right side of an assignment is evaluated first, so the new byte is drawn
                // before its position. Splitting this into two statements in the other order would
                // change every later flip. The new byte may equal the old one.
                bytes[random() % span] = static_cast<char>(random() % 256);
            }
            // Both files are written in full each round from the untouched bytes, so damage never
            // adds up over rounds and only one of the two files is damaged at a time.
            WriteFile(folder_ / source.db, in_memo ? db_bytes : bytes);
            if (!source.mb.empty()) WriteFile(folder_ / source.mb, in_memo ? bytes : mb_bytes);
            try {
                // The rows are dropped without a comparison. An Error is an accepted outcome, but
                // it must name a file in the scratch folder, and an exception of another type
                // would fail the test.
                ReadAllValues(folder_ / source.db);
            } catch (const Error& error) {
                const std::string message = error.what();
                EXPECT_EQ(message.rfind(folder_.string() + "/", 0), 0u)
                    << source.db << " round " << round << ": " << message;
            }
        }
        std::filesystem::remove(folder_ / source.db);
        if (!source.mb.empty()) std::filesystem::remove(folder_ / source.mb);
    }
}

TEST_F(DamagedTable, StructuralFaultsAreNamed) {
    const std::string original = ReadWholeFile(ProjectTables() / "FILMS.DB");
    const std::filesystem::path db = folder_ / "FILMS.DB";
    // The damage function edits a fresh copy of the file's bytes. The message is the expected text
    // after the path and colon, without the path itself.
    struct Case {
        std::string what;
        std::function<void(std::string&)> damage;
        std::string message;
    };
    // A block's first word is the number of the next block, so writing 2 into block 3 makes the
    // chain 1-2-3-2. The word at + 4 is the offset of its last record: after the 6-byte block
    // header a block has room for 11 records of 86 bytes, so the highest valid value is 10 * 86 =
    // 860 and 1032 is too large. From 0x58 the fields take two bytes each, type then size, so + 2
    // is the type of field 2 and + 5 the size of field 3.
    const std::vector<Case> cases = {
        {"chain loops", [](std::string& b) { PutLe16(b, FilmsBlock(3), 2); },
         "the block chain loops back to data block 2"},
        {"chain leaves the file", [](std::string& b) { PutLe16(b, FilmsBlock(2), 99); },
         "the block chain leads to data block 99, outside the file, which holds 5 whole data "
         "blocks (the file is truncated or damaged)"},
        {"first block outside the file", [](std::string& b) { PutLe16(b, 0x0E, 6); },
         "the block chain leads to data block 6, outside the file, which holds 5 whole data "
         "blocks (the file is truncated or damaged)"},
        {"record size", [](std::string& b) { PutLe16(b, 0x00, 87); },
         "record size 87 does not match the fields, which take 86 bytes"},
        {"record size beyond the block", [](std::string& b) { PutLe16(b, 0x00, 2000); },
         "record size 2000 does not match the fields, which take 86 bytes"},
        {"field count", [](std::string& b) { PutLe16(b, 0x21, 2000); },
         "2000 fields do not fit in a header of 305 bytes"},
        {"no fields", [](std::string& b) { PutLe16(b, 0x21, 0); }, "the header declares no fields"},
        {"records in a block", [](std::string& b) { PutLe16(b, FilmsBlock(1) + 4, 86 * 12); },
         "data block 1 says its last record is at 1032, which does not fit records of 86 bytes "
         "in a block of 1024"},
        {"record count", [](std::string& b) { PutLe32(b, 0x06, 37); },
         "the header counts 37 records but the data blocks hold 36"},
        {"header size", [](std::string& b) { PutLe16(b, 0x02, 60000); },
         "header size 60000 is larger than the file (5425 bytes); the file is truncated"},
        {"field type", [](std::string& b) { b[0x58 + 2] = 0x42; },
         "field 2 has an unknown type (code 66)"},
        {"field size", [](std::string& b) { b[0x58 + 5] = 3; },
         "field \"# in Stock\" takes 3 bytes, a short field takes 2"},
        {"file type", [](std::string& b) { b[0x04] = 1; },
         "this is a primary index (.PX), not a Paradox table"},
        {"version", [](std::string& b) { b[0x39] = 40; },
         "unknown Paradox file version id 40 (3 to 12 are known)"},
        {"block size", [](std::string& b) { b[0x05] = 0; },
         "block size of 0 KB is not valid (1 to 32)"},
        {"too short", [](std::string& b) { b.resize(40); },
         "too short for a Paradox table (40 bytes; the header alone takes at least 88)"},
        {"names", [](std::string& b) { b.replace(kFilmsHeader - 80, 80, std::string(80, 'x')); },
         "the name of field 1 runs past the end of the header (305 bytes)"},
    };
    for (const Case& c : cases) {
        // Each case starts from the original bytes, so the reported fault can come only from its
        // own edit. This matters for the resize case, which throws most of the file away.
        std::string bytes = original;
        c.damage(bytes);
        WriteFile(db, bytes);
        // The whole message is compared, so rewording one in the reader means changing it here
        // too.
        EXPECT_EQ(ErrorOf(db), db.string() + ": " + c.message) << c.what;
    }
}

TEST_F(DamagedTable, AValueThatNoFieldCanHoldNamesRecordAndField) {
    const std::string original = ReadWholeFile(ProjectTables() / "FILMS.DB");
    const std::filesystem::path db = folder_ / "FILMS.DB";
    std::string bytes = original;
    // Record 2 of block 2 (record 13 in chain order): "Rental Fee", a currency at offset 76,
    // set to a NaN.
    const std::size_t record = FilmsBlock(2) + 6 + 86;
    // The length 8 is needed because the literal contains zero bytes, at the first of which the
    // string would otherwise end.
    bytes.replace(record + 76, 8, std::string("\xFF\xF8\x00\x00\x00\x00\x00\x01", 8));
    WriteFile(db, bytes);
    EXPECT_EQ(ErrorOf(db), db.string() +
                               ": record 13 (data block 2), field \"Rental Fee\": holds no finite "
                               "number");
}

// The integration table's fifth record keeps its 3,232-byte memo in a single block of the .MB.
std::size_t IntegrationMemoPointer(const Table& table, int record) {
    // Gives the file offset of the memo's pointer, which follows the leader bytes kept in the
    // record. Only one block header of 6 bytes is added, so this holds only for records in the
    // block directly after the file header. For record 5, four whole records are skipped.
    const Field& memo = table.Fields()[*table.FieldIndex("INSTRUCOES")];
    return static_cast<std::size_t>(table.Header().header_size + 6 +
                                    (record - 1) * table.Header().record_size + memo.offset +
                                    memo.LeaderSize());
}

TEST_F(DamagedTable, MemoPointerFaultsNameTheMemoFile) {
    const std::filesystem::path db = Copy(ProjectTables(), kIntegration, kIntegrationMemo);
    const std::filesystem::path mb = folder_ / kIntegrationMemo;
    std::size_t pointer = 0;
    {
        // The position is worked out from the undamaged table, in a scope of its own so that the
        // Table is gone before its file is rewritten.
        Table table(db);
        pointer = IntegrationMemoPointer(table, 5);
    }
    const std::string original = ReadWholeFile(db);
    // Two paths appear in the message: the table, record and field whose value was wanted, then
    // the memo file in which the pointer went wrong.
    const std::string where =
        db.string() + ": record 5 (data block 1), field \"INSTRUCOES\": " + mb.string() + ": ";
    struct Case {
        // The low byte is a slot number and the rest is the block's offset. 0x0103F means slot 63
        // of the block at 0x1000 = 4096, while 0x020FF, with FF as its slot, means the block at
        // 8192 that holds a single memo. 0x01880 gives offset 6144, which is not the start of a
        // block.
        std::uint32_t location;
        std::uint32_t length;
        std::string message;
    };
    const std::vector<Case> cases = {
        {0x100FF, 3232, "blob pointer leads to offset 65536, outside the file (12288 bytes)"},
        {0x000FF, 3232, "blob pointer 255 does not point at a value block (offset 0)"},
        {0x020FF, 3233,
         "the value block at offset 8192 holds 3232 bytes, the record's pointer "
         "says 3233"},
        {0x01005, 3232,
         "blob pointer names slot 5 of the shared block at offset 4096, which is "
         "free"},
        {0x0103F, 80,
         "slot 63 of the shared block at offset 4096 holds 109 bytes, the record's "
         "pointer says 80"},
        {0x01080, 3232,
         "blob pointer names slot 128 of the shared block at offset 4096, which "
         "has 64 slots"},
        {0x01880, 3232, "blob pointer 6272 does not point at a value block (offset 6144)"},
    };
    for (const Case& c : cases) {
        std::string bytes = original;
        PutLe32(bytes, pointer, c.location);
        // The length follows the location directly. These eight bytes are the only ones changed,
        // and the memo file stays as it was copied.
        PutLe32(bytes, pointer + 4, c.length);
        WriteFile(db, bytes);
        EXPECT_EQ(ErrorOf(db), where + c.message);
    }
}

TEST_F(DamagedTable, AMissingMemoFileLeavesTheOtherValuesReadable) {
    // Only the table is copied, so opening it must succeed with a warning instead of an error.
    const std::filesystem::path db = Copy(ProjectTables(), kIntegration);
    Table table(db);
    // ASSERT stops the test here when the count is wrong, because the next check reads the first
    // element.
    ASSERT_EQ(table.Warnings().size(), 1u);
    EXPECT_EQ(table.Warnings()[0],
              db.string() +
                  ": memo file zirovuzudadadavizWEXO.MB not found; memo and blob "
                  "values kept outside the records are unavailable");
    std::vector<Value> memos;
    std::vector<std::string> documents;
    Row row;
    while (table.Next(row)) {
        // Get keeps the kind of value, so a memo that is absent, one that is stored in the record
        // and one that cannot be reached stay distinct. Each unreachable one still reports the
        // length from its pointer, such as 3232 for record 5.
        memos.push_back(row.Get("INSTRUCOES"));
        documents.push_back(row.AsText("DOCUMENTO"));
    }
    // Record 1 keeps its 10-byte memo in the record; record 3 has none.
    EXPECT_EQ(memos,
              (std::vector<Value>{std::string("Sem multa."), UnavailableBlob{109}, std::monostate{},
                                  UnavailableBlob{80}, UnavailableBlob{3232}}));
    EXPECT_EQ(documents,
              (std::vector<std::string>{"NF4711/1", "4711/3", "NF4720", "NF4731/1", "NF4799/2"}));
}

TEST_F(DamagedTable, AMemoFileThatIsNoMemoFileIsRefused) {
    const std::filesystem::path db = Copy(ProjectTables(), kIntegration);
    // The file name is in lower case although the table's name is not, so the reader must also
    // match it without regard to case. The first byte, 2, is the block type that the message
    // reports.
    WriteFile(folder_ / "zirovuzudadadavizwexo.mb", std::string("\x02rubbish", 8));
    try {
        // Opening the table is enough to raise the error; no row is read.
        Table table(db);
        FAIL() << "a damaged memo file was accepted";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  (folder_ / "zirovuzudadadavizwexo.mb").string() +
                      ": not a Paradox memo file (first block has type 2, a header block has 0)");
    }
}

}  // namespace
}  // namespace wexo::paradox
