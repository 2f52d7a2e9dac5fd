/*
 * Opens a table, checks its block chain up front and then serves records one at a time through a
 * cursor. The constructor parses the header, opens the memo companion if there is one and lets
 * FollowChain note the blocks and their record counts in chain_. Next walks that list, has
 * LoadBlock bring one block into block_ and decodes a record's fields into the caller's Row. Row's
 * typed readers go through Get, which looks the column up in the table that filled the row. Rewind
 * resets only the cursor, so a second pass reuses the checked chain.
 */
#include "paradox/table.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "paradox/byte_order.hpp"
#include "paradox/value_decoder.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo::paradox {
namespace {

// Next block (2), previous block (2), offset of the last record (2).
constexpr std::size_t kBlockHeader = 6;
// Block links are 16-bit, so no block past 65535 can be reached; the cap also keeps the cast to
// int in FollowChain in range for a huge file.
constexpr int kMaxBlockNumber = 0xFFFF;

// Only A to Z change. Bytes of accented letters stay as they are, so names that differ in the case
// of such a letter do not match, whatever the locale.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::string Quoted(std::string_view name) {
    return "\"" + EscapeControls(name) + "\"";
}

// The plain text of a number: integral values without a fraction, others in the shortest form
// that reads back the same.
std::string NumberText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string TimestampText(const Timestamp& stamp) {
    return IsoDate(stamp.date) + "T" + IsoTime(stamp.milliseconds);
}

}  // namespace

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name) {
    std::error_code error;
    const std::filesystem::path exact = folder / std::string(name);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = entry.path().filename().string();
        if (EqualIgnoringCase(candidate, name) && entry.is_regular_file(error)) {
            // Directory order is unspecified; taking the smallest path makes the choice repeatable
            // when, say, Orders.mb and orders.MB both exist.
            if (!found || entry.path() < *found) found = entry.path();
        }
    }
    return found;
}

std::vector<std::filesystem::path> CompanionFiles(const std::filesystem::path& db_file) {
    std::vector<std::filesystem::path> companions;
    const std::string stem = db_file.stem().string();
    const std::filesystem::path folder =
        db_file.has_parent_path() ? db_file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.filename() == db_file.filename() || !entry.is_regular_file(error)) continue;
        if (EqualIgnoringCase(path.stem().string(), stem)) companions.push_back(path);
    }
    std::sort(companions.begin(), companions.end());
    return companions;
}

// --- Row --------------------------------------------------------------------------------

const Value& Row::Get(std::string_view column) const {
    const std::optional<std::size_t> index =
        table_ != nullptr ? table_->FieldIndex(column) : std::nullopt;
    // A row that Next never filled has no table and ends here too, so the typed readers may use
    // table_ once Get has returned.
    if (!index || *index >= values_.size()) {
        throw Error(
            (table_ != nullptr ? EscapeControls(table_->Path().string()) : std::string("table")) +
            ": no column " + Quoted(column));
    }
    return values_[*index];
}

bool Row::IsNull(std::string_view column) const {
    return std::holds_alternative<std::monostate>(Get(column));
}

std::string Row::AsText(std::string_view column) const {
    const Value& value = Get(column);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* number = std::get_if<double>(&value)) return NumberText(*number);
    if (const auto* logical = std::get_if<bool>(&value)) return *logical ? "True" : "False";
    if (const auto* date = std::get_if<Date>(&value)) return IsoDate(*date);
    if (const auto* time = std::get_if<TimeOfDay>(&value)) return IsoTime(time->milliseconds);
    if (const auto* stamp = std::get_if<Timestamp>(&value)) return TimestampText(*stamp);
    if (const auto* bytes = std::get_if<Bytes>(&value)) return bytes->data;
    return {};
}

std::int64_t Row::AsInteger(std::string_view column) const {
    const Value& value = Get(column);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* number = std::get_if<double>(&value)) {
        // The bound lies just below 2^63 (about 9.223e18), so llround cannot overflow. Halves go
        // away from zero: 2.5 gives 3, -2.5 gives -3. NaN fails the comparison and reaches the
        // throw below.
        if (std::fabs(*number) < 9.2e18) return std::llround(*number);
    }
    if (const auto* text = std::get_if<std::string>(&value)) return ToIntOrZero(*text);
    if (const auto* logical = std::get_if<bool>(&value)) return *logical ? 1 : 0;
    throw Error(EscapeControls(table_->Path().string()) + ": column " + Quoted(column) +
                " cannot be read as an integer");
}

double Row::AsFloat(std::string_view column) const {
    const Value& value = Get(column);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        const std::string trimmed = Trim(*text);
        double parsed = 0;
        const auto result =
            std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), parsed);
        // The number must use up the whole trimmed text: " 12.5 " gives 12.5, but "12.5kg" and
        // "12,5" give 0. Infinity and NaN, which from_chars accepts as words, give 0 as well.
        const bool whole =
            result.ec == std::errc() && result.ptr == trimmed.data() + trimmed.size();
        return whole && std::isfinite(parsed) ? parsed : 0;
    }
    throw Error(EscapeControls(table_->Path().string()) + ": column " + Quoted(column) +
                " cannot be read as a number");
}

Date Row::AsDate(std::string_view column) const {
    const Value& value = Get(column);
    if (std::holds_alternative<std::monostate>(value)) return Date();
    if (const auto* date = std::get_if<Date>(&value)) return *date;
    if (const auto* stamp = std::get_if<Timestamp>(&value)) return stamp->date;
    throw Error(EscapeControls(table_->Path().string()) + ": column " + Quoted(column) +
                " cannot be read as a date");
}

// --- Table ------------------------------------------------------------------------------

Table::Table(std::filesystem::path db_file)
    : file_(std::move(db_file)), parsed_(ReadTableHeader(file_)) {
    // file_ is declared before parsed_ in the class, so it is open by the time ReadTableHeader
    // reads from it; swapping the two members would break this.
    const std::filesystem::path folder =
        Path().has_parent_path() ? Path().parent_path() : std::filesystem::path(".");
    const std::optional<std::filesystem::path> memo_path =
        FindFileIgnoringCase(folder, Path().stem().string() + ".MB");
    const bool has_blob_fields = std::any_of(Fields().begin(), Fields().end(),
                                             [](const Field& f) { return IsBlobType(f.type); });
    // An .MB file is opened whenever it exists, even for a table without blob fields; only the
    // warning depends on the fields.
    if (memo_path) {
        memo_ = std::make_unique<MemoFile>(*memo_path);
    } else if (has_blob_fields) {
        warnings_.push_back(
            file_.DisplayName() + ": memo file " + EscapeControls(Path().stem().string()) +
            ".MB not found; memo and blob values kept outside the records are " + "unavailable");
    }
    FollowChain();
}

void Table::Fail(const std::string& what) const {
    throw Error(file_.DisplayName() + ": " + what);
}

std::uint64_t Table::BlockOffset(int number) const {
    // Block numbers start at 1: with a header of 2048 bytes and blocks of 4096, block 3 starts at
    // 2048 + 2 * 4096 = 10240. Number 0 ends the chain and must not be passed in, as the unsigned
    // product would wrap.
    return static_cast<std::uint64_t>(Header().header_size) +
           static_cast<std::uint64_t>(number - 1) * static_cast<std::uint64_t>(Header().block_size);
}

std::optional<std::filesystem::path> Table::MemoFilePath() const {
    if (!memo_) return std::nullopt;
    return memo_->Path();
}

std::optional<std::size_t> Table::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        if (EqualIgnoringCase(Fields()[i].name, name)) return i;
    }
    return std::nullopt;
}

void Table::FollowChain() {
    const TableHeader& h = Header();
    // ReadTableHeader has refused a header larger than the file, so the subtraction cannot wrap.
    // The division below drops a partial last block, which makes a link to it an error.
    const std::uint64_t data_bytes = file_.Size() - static_cast<std::uint64_t>(h.header_size);
    const auto blocks_in_file = static_cast<int>(std::min<std::uint64_t>(
        data_bytes / static_cast<std::uint64_t>(h.block_size), kMaxBlockNumber));
    const int max_records = (h.block_size - static_cast<int>(kBlockHeader)) / h.record_size;
    std::vector<bool> visited(static_cast<std::size_t>(blocks_in_file) + 1, false);
    std::uint64_t total = 0;
    std::string bookkeeping;
    for (int number = h.first_block; number != 0;) {
        if (number > blocks_in_file) {
            Fail("the block chain leads to data block " + std::to_string(number) +
                 ", outside the file, which holds " + std::to_string(blocks_in_file) +
                 " whole data blocks (the file is truncated or damaged)");
        }
        // Each block may be entered once, so the walk ends after at most blocks_in_file steps even
        // when the links form a ring.
        if (visited[static_cast<std::size_t>(number)]) {
            Fail("the block chain loops back to data block " + std::to_string(number));
        }
        visited[static_cast<std::size_t>(number)] = true;
        file_.ReadAt(BlockOffset(number), kBlockHeader, bookkeeping, "data block header");
        const int next = Le16(bookkeeping, 0);
        // The offset is signed: a stored 0xFF9C reads as -100, and any negative value marks an
        // empty block, which stays in the chain with 0 records.
        const auto last_offset = static_cast<std::int16_t>(Le16(bookkeeping, 4));
        int records = 0;
        if (last_offset >= 0) {
            // With 100-byte records in a 2048-byte block, max_records is 2042 / 100 = 20. An
            // offset of 1900 gives 20 records; 1950 falls between records and 2000 would be a
            // 21st, so both are refused.
            if (last_offset % h.record_size != 0 || last_offset / h.record_size >= max_records) {
                Fail("data block " + std::to_string(number) + " says its last record is at " +
                     std::to_string(last_offset) + ", which does not fit records of " +
                     std::to_string(h.record_size) + " bytes in a block of " +
                     std::to_string(h.block_size));
            }
            records = last_offset / h.record_size + 1;
        }
        chain_.push_back(ChainBlock{number, records});
        total += static_cast<std::uint64_t>(records);
        number = next;
    }
    if (total != h.num_records) {
        Fail("the header counts " + std::to_string(h.num_records) +
             " records but the data blocks hold " + std::to_string(total));
    }
}

void Table::LoadBlock(const ChainBlock& block) {
    const std::size_t bytes = kBlockHeader + static_cast<std::size_t>(block.records) *
                                                 static_cast<std::size_t>(Header().record_size);
    file_.ReadAt(BlockOffset(block.number), bytes, block_, "data block");
    // The count is worked out again because another program may have written to the file since it
    // was opened; block_ has room for the old count only.
    const auto last_offset = static_cast<std::int16_t>(Le16(block_, 4));
    const int records = last_offset >= 0 ? last_offset / Header().record_size + 1 : 0;
    if (records != block.records) {
        Fail("data block " + std::to_string(block.number) +
             " changed while the table was being read");
    }
    block_records_ = block.records;
    next_record_ = 0;
}

bool Table::Next(Row& row) {
    // A loop and not an if, because empty blocks have to be skipped. With the initial zeros it
    // also loads the first block, and after the last record it returns false on each further call.
    while (next_record_ >= block_records_) {
        if (next_block_ >= chain_.size()) return false;
        LoadBlock(chain_[next_block_++]);
    }
    const std::size_t record_size = static_cast<std::size_t>(Header().record_size);
    const std::string_view record = std::string_view(block_).substr(
        kBlockHeader + static_cast<std::size_t>(next_record_) * record_size, record_size);
    // Both counters move before decoding, so the message below counts records from 1, and a caller
    // that catches the error and calls Next again gets the following record. After such an error
    // row may mix new and older values.
    ++next_record_;
    ++records_read_;
    row.table_ = this;
    row.values_.resize(Fields().size());
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        const Field& field = Fields()[i];
        // The header check made the field sizes add up to record_size, so offset and size stay
        // inside the record.
        const std::string_view bytes = record.substr(static_cast<std::size_t>(field.offset),
                                                     static_cast<std::size_t>(field.size));
        BlobSource source;
        try {
            row.values_[i] = DecodeValue(field, bytes, TextCodePage(), memo_.get(), source);
        } catch (const ValueProblem& problem) {
            Fail("record " + std::to_string(records_read_) + " (data block " +
                 std::to_string(chain_[next_block_ - 1].number) + "), field " + Quoted(field.name) +
                 ": " + problem.message);
        }
        if (source.storage) storage_seen_.insert(*source.storage);
    }
    return true;
}

void Table::Rewind() {
    // Zero for both record counters makes Next load the first block again, even when it is still
    // in block_. The chain, the warnings and StorageSeen are kept.
    next_block_ = 0;
    block_records_ = 0;
    next_record_ = 0;
    records_read_ = 0;
}

}  // namespace wexo::paradox
