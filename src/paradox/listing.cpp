/*
 * Writes an opened table as JSON or as plain text. Both writers take the same path: open the
 * Table, run through it and rewind, write the facts and fields, then draw records one at a time
 * into a reused Row. Each cell goes through a visitor over Value, which also gets the Field
 * because Bytes values are shown differently by field type. The warnings are collected last, after
 * the second pass.
 */
#include "paradox/listing.hpp"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "paradox/sha256.hpp"
#include "paradox/table.hpp"
#include "util/text.hpp"

namespace wexo::paradox {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // char may be signed, so without the cast a byte such as 0xE9 could give a negative index.
        // As unsigned it splits into 14 and 9, written "e9".
        hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
        hex.push_back(kDigits[static_cast<unsigned char>(c) & 0x0F]);
    }
    return hex;
}

std::string NumberText(double value) {
    char text[64];
    // to_chars without a precision gives the shortest text that reads back as the same double,
    // whatever the locale: 0.1 stays "0.1". That form of a double fits easily in 64 characters. No
    // terminating zero is written, so the length comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string TimestampText(const Timestamp& stamp) {
    return IsoDate(stamp.date) + "T" + IsoTime(stamp.milliseconds);
}

std::string Dump(const ordered_json& value) {
    // An indent of -1 keeps the value on one line, and false leaves UTF-8 characters unescaped.
    // The replace handler puts U+FFFD in place of invalid UTF-8, for example in a file name; the
    // default handler would throw, possibly with half the output written.
    return EscapeJsonControls(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Reads every record once, so that damage shows before anything is written.
void ReadThrough(Table& table) {
    Row row;
    while (table.Next(row)) {
    }
    // Without the rewind the caller's own loop would start after the last record and write no
    // rows.
    table.Rewind();
}

ordered_json JsonValue(const Field& field, const Value& value) {
    struct Visitor {
        const Field& field;
        ordered_json operator()(std::monostate) const { return nullptr; }
        ordered_json operator()(const std::string& text) const { return text; }
        ordered_json operator()(std::int64_t integer) const { return integer; }
        // JSON has no notation for NaN or infinity; the library dumps both as null.
        ordered_json operator()(double number) const { return number; }
        ordered_json operator()(bool logical) const { return logical; }
        ordered_json operator()(Date date) const { return IsoDate(date); }
        ordered_json operator()(TimeOfDay time) const { return IsoTime(time.milliseconds); }
        ordered_json operator()(const Timestamp& stamp) const { return TimestampText(stamp); }
        ordered_json operator()(const Bytes& bytes) const {
            // Only bytes fields are spelled out in full. The other values held as Bytes, such as
            // blobs and graphics, can be large, so a size and a hash identify them.
            if (field.type == FieldType::Bytes) return {{"hex", Hex(bytes.data)}};
            return {{"size", bytes.data.size()}, {"sha256", Sha256Hex(bytes.data)}};
        }
        ordered_json operator()(UnavailableBlob blob) const {
            return {{"missing_blob_file", true}, {"length_in_pointer", blob.length_in_pointer}};
        }
    };
    return std::visit(Visitor{field}, value);
}

ordered_json JsonHeader(const Table& table) {
    const TableHeader& h = table.Header();
    // ordered_json keeps keys in the order they are first set, so the order of these statements is
    // the order in the output.
    ordered_json header;
    header["record_size"] = h.record_size;
    header["header_size"] = h.header_size;
    header["file_type"] = h.file_type;
    header["block_size"] = h.block_size;
    header["num_records"] = h.num_records;
    header["num_fields"] = h.num_fields;
    header["primary_key_fields"] = h.primary_key_fields;
    header["file_version_id"] = h.file_version_id;
    // This is the header's own entry, null when it names no page. text_decoded_as below is the
    // page the reader uses for the text, so it has a value in either case.
    header["code_page"] = h.code_page ? ordered_json(*h.code_page) : ordered_json(nullptr);
    header["text_decoded_as"] = table.TextCodePage().Name();
    header["table_name_in_header"] = h.table_name;
    // Encrypted tables are refused when opened.
    header["encrypted"] = false;
    // Both keys are left out for an empty chain. The two arrays run in parallel: entry i of each
    // describes the same block.
    if (!table.Chain().empty()) {
        ordered_json blocks = ordered_json::array();
        ordered_json records = ordered_json::array();
        for (const ChainBlock& block : table.Chain()) {
            blocks.push_back(block.number);
            records.push_back(block.records);
        }
        header["data_blocks_in_chain"] = blocks;
        header["records_per_block_in_chain"] = records;
    }
    if (!table.StorageSeen().empty()) {
        std::vector<std::string> names;
        for (const BlobStorage storage : table.StorageSeen()) {
            names.emplace_back(BlobStorageName(storage));
        }
        // Sorted by name, so the output does not depend on the order in which StorageSeen yields
        // its items.
        std::sort(names.begin(), names.end());
        header["blob_storage_seen"] = names;
    }
    return header;
}

ordered_json JsonField(const Field& field) {
    ordered_json entry;
    entry["name"] = field.name;
    entry["type"] = FieldTypeName(field.type);
    entry["type_code"] = static_cast<int>(field.type);
    entry["size"] = field.size;
    if (field.type == FieldType::Bcd) entry["decimals"] = field.decimals;
    // For a memo of size 25 this is 15, the bytes of the value held in the record itself.
    if (IsBlobType(field.type)) entry["bytes_in_record"] = field.LeaderSize();
    return entry;
}

// Backslashes doubled first, so that an escape written for a control character cannot be
// confused with the same characters in the text.
std::string Escaped(std::string_view text) {
    std::string doubled;
    doubled.reserve(text.size());
    for (const char c : text) {
        if (c == '\\') doubled.push_back('\\');
        doubled.push_back(c);
    }
    // This must come after the doubling. The other way round, the backslashes that EscapeControls
    // adds would be doubled too, and a real newline would look like a typed backslash and n.
    return EscapeControls(doubled);
}

// Runs parallel to JsonValue: a new alternative in Value needs an overload in both visitors.
std::string PlainValue(const Field& field, const Value& value) {
    struct Visitor {
        const Field& field;
        std::string operator()(std::monostate) const { return "(null)"; }
        std::string operator()(const std::string& text) const { return Escaped(text); }
        std::string operator()(std::int64_t integer) const { return std::to_string(integer); }
        std::string operator()(double number) const { return NumberText(number); }
        std::string operator()(bool logical) const { return logical ? "true" : "false"; }
        std::string operator()(Date date) const { return IsoDate(date); }
        std::string operator()(TimeOfDay time) const { return IsoTime(time.milliseconds); }
        std::string operator()(const Timestamp& stamp) const { return TimestampText(stamp); }
        std::string operator()(const Bytes& bytes) const {
            if (field.type == FieldType::Bytes) return Hex(bytes.data);
            return "(" + std::to_string(bytes.data.size()) + " bytes, sha256 " +
                   Sha256Hex(bytes.data) + ")";
        }
        std::string operator()(UnavailableBlob blob) const {
            return "(unavailable: " + std::to_string(blob.length_in_pointer) +
                   " bytes in the missing .MB file)";
        }
    };
    return std::visit(Visitor{field}, value);
}

}  // namespace

std::vector<std::string> WriteTableJson(const std::filesystem::path& db_file, std::ostream& out) {
    Table table(db_file);
    ReadThrough(table);
    ordered_json companions = ordered_json::array();
    for (const auto& path : CompanionFiles(db_file))
        companions.push_back(path.filename().string());

    // The outer object is written by hand and only its pieces go through Dump, so the rows are
    // never gathered in memory as one JSON value.
    out << "{\n \"table_file\": " << Dump(db_file.filename().string()) << ",\n";
    out << " \"companion_files\": " << Dump(companions) << ",\n";
    out << " \"header\": " << Dump(JsonHeader(table)) << ",\n";
    out << " \"fields\": [";
    // The first item gets only a line break; later ones get a comma first. No comma can therefore
    // trail the last item, nor appear in an empty list.
    const char* separator = "\n  ";
    for (const Field& field : table.Fields()) {
        out << separator << Dump(JsonField(field));
        separator = ",\n  ";
    }
    out << "\n ],\n \"rows\": [";
    separator = "\n  ";
    Row row;
    bool any_row = false;
    while (table.Next(row)) {
        any_row = true;
        ordered_json values = ordered_json::array();
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Cell i of a row belongs to field i, so the row and Fields() must keep the same order
            // and length.
            values.push_back(JsonValue(table.Fields()[i], row[i]));
        }
        out << separator << Dump(values);
        separator = ",\n  ";
    }
    // With no rows the bracket closes at once, giving "rows": [] on one line.
    out << (any_row ? "\n ]\n}\n" : "]\n}\n");
    return table.Warnings();
}

std::vector<std::string> WriteTableListing(const std::filesystem::path& db_file,
                                           std::ostream& out) {
    Table table(db_file);
    ReadThrough(table);
    const TableHeader& h = table.Header();
    out << "Table: " << EscapeControls(db_file.string()) << "\n";
    // A file_type of 0 is shown as keyed, any other value as without key. The record count is the
    // one stated in the header, not a count of the records read, while the number of blocks comes
    // from the chain.
    out << "Paradox " << ParadoxVersionName(h.file_version_id) << " table, "
        << (h.file_type == 0 ? "keyed on " + std::to_string(h.primary_key_fields) + " field(s)"
                             : std::string("without key"))
        << ", " << table.TextCodePage().Name() << " text, " << h.num_records << " record(s) in "
        << table.Chain().size() << " block(s) of " << h.block_size << " bytes\n";
    const auto memo = table.MemoFilePath();
    out << "Memo file: " << (memo ? EscapeControls(memo->string()) : std::string("none")) << "\n";
    out << "\nFields:\n";
    for (std::size_t i = 0; i < table.Fields().size(); ++i) {
        const Field& field = table.Fields()[i];
        // setw affects only the next item written, here the field number, which counts from 1.
        out << std::setw(4) << i + 1 << "  " << EscapeControls(field.name) << " ("
            << FieldTypeName(field.type) << ", " << field.size << " bytes";
        if (field.type == FieldType::Bcd) out << ", " << field.decimals << " decimals";
        out << ")\n";
    }
    Row row;
    std::uint64_t number = 0;
    while (table.Next(row)) {
        // Numbers the records in the order they are read, starting at 1, independently of the
        // header's count.
        out << "\nRecord " << ++number << "\n";
        for (std::size_t i = 0; i < row.size(); ++i) {
            out << "  " << EscapeControls(table.Fields()[i].name) << ": "
                << PlainValue(table.Fields()[i], row[i]) << "\n";
        }
    }
    return table.Warnings();
}

}  // namespace wexo::paradox
