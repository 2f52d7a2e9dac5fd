// Read-only access to a Paradox table (3.0 to 7): its header, its fields and its records in
// the order of the data-block chain, memos and blobs included.
//
//     paradox::Table table("/data/erp/ZIROVUZUDADADAVIZWEXO.DB");
//     paradox::Row row;
//     while (table.Next(row)) {
//         std::string bank = row.AsText("BANCO");
//         double value = row.AsFloat("VALOR");
//     }
//
// A Table is a cursor: it keeps one data block and reads the next when the current one is
// used up, and reads a memo only when its record is read; memory does not grow with the
// table. The companion .MB file is found whatever the case of its name. Every damage to the
// files gives a wexo::Error naming the file and what is wrong; a missing .MB file is not an
// error: values kept there read as UnavailableBlob and Warnings() says so.
// Not thread-safe; one Table per thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/binary_file.hpp"
#include "paradox/field.hpp"
#include "paradox/memo_file.hpp"
#include "paradox/table_header.hpp"

namespace wexo::paradox {

class Table;

// One record: a value per field, in field order. Columns are looked up by name ignoring the
// case of ASCII letters, as SQL does. The typed readers follow the SQL cursor's null rules:
// null reads as empty text, 0 or no date.
// REQUIRES: the Table that filled the row outlives it (names are looked up in its fields).
class Row {
  public:
    std::size_t size() const { return values_.size(); }
    const Value& operator[](std::size_t index) const { return values_[index]; }
    const std::vector<Value>& Values() const { return values_; }

    // Throws wexo::Error when the table has no such column.
    const Value& Get(std::string_view column) const;
    bool IsNull(std::string_view column) const;
    // Text as stored; numbers, dates and times in their plain form ("1500.75", "2026-03-10");
    // an unavailable memo reads as empty text.
    std::string AsText(std::string_view column) const;
    // Integers as stored; numbers rounded to the nearest integer; text read as a decimal
    // integer (0 when it is not one); logical 1 or 0. Throws wexo::Error for other types.
    std::int64_t AsInteger(std::string_view column) const;
    // Numbers and integers; text read as a decimal number (0 when it is not one). Throws
    // wexo::Error for other types.
    double AsFloat(std::string_view column) const;
    // Dates, and the date of a timestamp. Throws wexo::Error for other types.
    Date AsDate(std::string_view column) const;

  private:
    friend class Table;
    const Table* table_ = nullptr;
    std::vector<Value> values_;
};

// A data block of the chain and the number of records it holds.
struct ChainBlock {
    int number = 0;
    int records = 0;
};

class Table {
  public:
    // Opens db_file and its .MB companion, reads the header and field list and follows the
    // whole block chain once (6 bytes per block) to check it. Throws wexo::Error naming the
    // file when it cannot be read, is not a Paradox table, is password-protected or damaged.
    explicit Table(std::filesystem::path db_file);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::filesystem::path& Path() const { return file_.Path(); }
    const TableHeader& Header() const { return parsed_.header; }
    const CodePage& TextCodePage() const { return parsed_.text_code_page; }
    const std::vector<Field>& Fields() const { return parsed_.fields; }
    // The index of the field named name (ASCII case ignored); empty when there is none.
    std::optional<std::size_t> FieldIndex(std::string_view name) const;
    // The data blocks in reading order.
    const std::vector<ChainBlock>& Chain() const { return chain_; }
    // The .MB file in use; empty when there is none.
    std::optional<std::filesystem::path> MemoFilePath() const;
    // What the reader noticed without stopping (a missing .MB file).
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // Reads the next record in chain order into row; false after the last one. Throws
    // wexo::Error naming the file, the record and the field for a damaged value.
    bool Next(Row& row);
    // Back to before the first record.
    void Rewind();
    // Where the memo and blob values read so far were kept.
    const std::set<BlobStorage>& StorageSeen() const { return storage_seen_; }

  private:
    void FollowChain();
    void LoadBlock(const ChainBlock& block);
    std::uint64_t BlockOffset(int number) const;
    [[noreturn]] void Fail(const std::string& what) const;

    BinaryFile file_;
    ParsedHeader parsed_;
    std::unique_ptr<MemoFile> memo_;
    std::vector<std::string> warnings_;
    std::vector<ChainBlock> chain_;
    std::set<BlobStorage> storage_seen_;

    // Cursor: the next block of the chain to load, the loaded block, the next record in it.
    std::size_t next_block_ = 0;
    std::string block_;
    int block_records_ = 0;
    int next_record_ = 0;
    std::uint64_t records_read_ = 0;
};

// The file in folder whose name equals name ignoring ASCII case (an exact match first);
// empty when there is none.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name);

// The other files of a table (.MB, .PX, .VAL, indexes): the files beside db_file whose name
// without extension equals db_file's ignoring ASCII case, sorted by name.
std::vector<std::filesystem::path> CompanionFiles(const std::filesystem::path& db_file);

}  // namespace wexo::paradox
