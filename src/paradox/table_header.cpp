/*
 * Turns the raw header of a table file into checked facts and a field list, or throws an error
 * naming the file. ReadTableHeader reads the fixed part first, tests its type, version and sizes,
 * and only then reads the whole header, whose length the fixed part gives. ReadDescriptors
 * supplies the field types and sizes, ReadCString and DecodedName the names, and CheckFieldSize
 * and the record-size comparison confirm that they agree. The checks build on each other, so their
 * order matters: later steps index by values that earlier ones have bounded.
 */
#include "paradox/table_header.hpp"

#include "paradox/binary_file.hpp"
#include "paradox/byte_order.hpp"
#include "paradox/memo_file.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo::paradox {
namespace {

// The fixed part every table header starts with; 4.x to 7 tables add 32 bytes to it.
constexpr int kFixedPart = 0x58;
constexpr int kFixedPartWithExtension = 0x78;
// 0x25 holds this when the real encryption word sits in the extension (0x5C).
constexpr std::uint32_t kEncryptionInExtension = 0xFF00FF00;
// The size byte of a BCD descriptor holds the decimals, so the bytes it takes in the record have
// to be fixed here.
constexpr int kBcdRecordBytes = 17;
constexpr int kMaxBcdDecimals = 32;
constexpr int kBlobPointerBytes = 10;

// Decides three things together: the length of the fixed part, where the encryption word may be
// and whether a code page is stored. In older files the offsets 0x5C and 0x6A lie past the fixed
// part, among the descriptors and what follows them.
bool HasExtension(int version) {
    return version >= 5;
}

// The area that keeps the name the table was built with.
int TableNameArea(int version) {
    // The field names start right after this area, so a wrong length would shift every one of
    // them.
    return version >= 12 ? 261 : 79;
}

[[noreturn]] void Fail(const BinaryFile& file, const std::string& what) {
    throw Error(file.DisplayName() + ": " + what);
}

// Runs before the version and size tests, so an index opened by mistake is named as such instead
// of failing on some other value.
void CheckFileType(const BinaryFile& file, int type) {
    if (type == 0 || type == 2) return;
    if (type == 1) Fail(file, "this is a primary index (.PX), not a Paradox table");
    if (type >= 3 && type <= 8) Fail(file, "this is a secondary index, not a Paradox table");
    Fail(file, "not a Paradox table (file type " + std::to_string(type) + ")");
}

void CheckEncryption(const BinaryFile& file, std::string_view header, int version) {
    std::uint32_t word = Le32(header, 0x25);
    // The word at 0x5C lies beyond the first 0x58 bytes, which is why the caller passes the whole
    // header. In a file without the extension the marker is just a nonzero word and counts as
    // encryption.
    if (word == kEncryptionInExtension && HasExtension(version)) word = Le32(header, 0x5C);
    if (word != 0) {
        Fail(file, "the table is password-protected (encrypted); encrypted tables cannot be read");
    }
}

CodePage ResolveCodePage(const std::optional<int>& stored) {
    return CodePage::FromNumber(stored.value_or(437));
}

// A table or field name; names are ASCII in practice, so a page this reader cannot decode
// fails here only for a name that needs it.
std::string DecodedName(const BinaryFile& file, const CodePage& code_page, std::string_view bytes) {
    try {
        return code_page.ToUtf8(bytes);
    } catch (const ValueProblem& problem) {
        Fail(file, "the name \"" + EscapeControls(bytes) + "\": " + problem.message);
    }
}

// The size a field of this type must take in the record, or an error text.
std::string CheckFieldSize(const Field& field) {
    // An empty text means the size fits; otherwise the text continues the caller's message after
    // the field name.
    const auto exactly = [&](int size) -> std::string {
        if (field.size == size) return {};
        return "takes " + std::to_string(field.size) + " bytes, a " +
               std::string(FieldTypeName(field.type)) + " field takes " + std::to_string(size);
    };
    switch (field.type) {
        case FieldType::Alpha:
        case FieldType::Bytes:
            return field.size >= 1 ? "" : "has size 0";
        case FieldType::Short:
            return exactly(2);
        case FieldType::Date:
        case FieldType::Long:
        case FieldType::Time:
        case FieldType::AutoIncrement:
            return exactly(4);
        case FieldType::Currency:
        case FieldType::Number:
        case FieldType::Timestamp:
            return exactly(8);
        case FieldType::Logical:
            return exactly(1);
        case FieldType::Bcd:
            return field.decimals <= kMaxBcdDecimals
                       ? ""
                       : "has " + std::to_string(field.decimals) + " decimals (at most 32)";
        case FieldType::Memo:
        case FieldType::Blob:
        case FieldType::FormattedMemo:
        case FieldType::Ole:
        case FieldType::Graphic:
            return field.size >= kBlobPointerBytes
                       ? ""
                       : "takes " + std::to_string(field.size) +
                             " bytes, too few for the 10-byte pointer of a memo or blob";
    }
    return {};
}

std::vector<Field> ReadDescriptors(const BinaryFile& file, std::string_view header, int at,
                                   int count) {
    std::vector<Field> fields(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each descriptor is two bytes, type then size: with at = 120, the third field has its
        // type at 124 and its size at 125. The caller has checked that all of them fit in the
        // header.
        const std::uint8_t code = ByteAt(header, static_cast<std::size_t>(at + 2 * i));
        const std::uint8_t size = ByteAt(header, static_cast<std::size_t>(at + 2 * i + 1));
        const std::optional<FieldType> type = FieldTypeFromCode(code);
        if (!type) {
            Fail(file, "field " + std::to_string(i + 1) + " has an unknown type (code " +
                           std::to_string(code) + ")");
        }
        Field& field = fields[static_cast<std::size_t>(i)];
        field.type = *type;
        if (field.type == FieldType::Bcd) {
            field.size = kBcdRecordBytes;
            field.decimals = size;
        } else {
            field.size = size;
        }
    }
    return fields;
}

// A NUL-terminated string starting at at; at is moved past the NUL.
std::string ReadCString(const BinaryFile& file, std::string_view header, std::size_t& at,
                        std::size_t limit, const std::string& what) {
    const std::size_t end = header.find('\0', at);
    if (end == std::string_view::npos || end >= limit) {
        Fail(file, what + " runs past the end of the header (" + std::to_string(header.size()) +
                       " bytes)");
    }
    std::string text(header.substr(at, end - at));
    // For "ID", NUL, "NOME", NUL starting at 200, the first call returns ID and moves at to 203,
    // the second returns NOME and moves it to 208.
    at = end + 1;
    return text;
}

}  // namespace

std::string ParadoxVersionName(int version) {
    if (version <= 3) return "3.0";
    if (version == 4) return "3.5";
    if (version <= 9) return "4";
    if (version <= 11) return "5";
    return "7";
}

ParsedHeader ReadTableHeader(BinaryFile& file) {
    if (file.Size() < kFixedPart) {
        Fail(file, "too short for a Paradox table (" + std::to_string(file.Size()) +
                       " bytes; the header alone takes at least " + std::to_string(kFixedPart) +
                       ")");
    }
    std::string fixed;
    file.ReadAt(0, kFixedPart, fixed, "table header");

    TableHeader h;
    h.record_size = Le16(fixed, 0x00);
    h.header_size = Le16(fixed, 0x02);
    h.file_type = ByteAt(fixed, 0x04);
    const int block_kb = ByteAt(fixed, 0x05);
    h.num_records = Le32(fixed, 0x06);
    h.first_block = Le16(fixed, 0x0E);
    h.last_block = Le16(fixed, 0x10);
    h.num_fields = Le16(fixed, 0x21);
    h.primary_key_fields = Le16(fixed, 0x23);
    h.file_version_id = ByteAt(fixed, 0x39);

    CheckFileType(file, h.file_type);
    if (h.file_version_id < 3 || h.file_version_id > 12) {
        Fail(file, "unknown Paradox file version id " + std::to_string(h.file_version_id) +
                       " (3 to 12 are known)");
    }
    if (block_kb < 1 || block_kb > 32) {
        Fail(file, "block size of " + std::to_string(block_kb) + " KB is not valid (1 to 32)");
    }
    h.block_size = block_kb * 1024;
    const int fixed_part = HasExtension(h.file_version_id) ? kFixedPartWithExtension : kFixedPart;
    if (h.header_size < fixed_part) {
        Fail(file, "header size " + std::to_string(h.header_size) +
                       " is smaller than the fixed header part (" + std::to_string(fixed_part) +
                       " bytes)");
    }
    // Besides catching a cut file, this lets Table::FollowChain subtract the header size from the
    // file size without wrapping.
    if (static_cast<std::uint64_t>(h.header_size) > file.Size()) {
        Fail(file, "header size " + std::to_string(h.header_size) + " is larger than the file (" +
                       std::to_string(file.Size()) + " bytes); the file is truncated");
    }
    std::string header;
    file.ReadAt(0, static_cast<std::size_t>(h.header_size), header, "table header");
    CheckEncryption(file, header, h.file_version_id);
    if (HasExtension(h.file_version_id)) h.code_page = Le16(header, 0x6A);
    const CodePage code_page = ResolveCodePage(h.code_page);

    if (h.num_fields == 0) Fail(file, "the header declares no fields");
    // Table::FollowChain divides by the record size, so 0 must not leave this function.
    if (h.record_size == 0) Fail(file, "the header declares a record size of 0");
    const int name_area = TableNameArea(h.file_version_id);
    // Descriptors, one runtime pointer, one runtime pointer per field, the table name area.
    const long long names_start =
        fixed_part + 2LL * h.num_fields + 4 + 4LL * h.num_fields + name_area;
    // For version 12 with 10 fields, names_start is 120 + 20 + 4 + 40 + 261 = 445. Passing this
    // test keeps the descriptors and the name area inside the header, so the reads of both need no
    // bounds checks of their own. Equality passes, and ReadCString then refuses the first name.
    if (names_start > h.header_size) {
        Fail(file, std::to_string(h.num_fields) + " fields do not fit in a header of " +
                       std::to_string(h.header_size) + " bytes");
    }
    std::vector<Field> fields = ReadDescriptors(file, header, fixed_part, h.num_fields);

    const std::size_t table_name_at = static_cast<std::size_t>(fixed_part + 6 * h.num_fields + 4);
    const std::string_view name_area_bytes =
        std::string_view(header).substr(table_name_at, static_cast<std::size_t>(name_area));
    h.table_name =
        DecodedName(file, code_page, name_area_bytes.substr(0, name_area_bytes.find('\0')));

    std::size_t at = static_cast<std::size_t>(names_start);
    int offset = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Field& field = fields[i];
        field.name = DecodedName(file, code_page,
                                 ReadCString(file, header, at, header.size(),
                                             "the name of field " + std::to_string(i + 1)));
        const std::string problem = CheckFieldSize(field);
        if (!problem.empty()) Fail(file, "field \"" + field.name + "\" " + problem);
        // Fields lie back to back in descriptor order: sizes 20, 8 and 4 give offsets 0, 20 and
        // 28, and offset ends at 32, the record size expected below.
        field.offset = offset;
        offset += field.size;
    }
    // Table::Next cuts every field out of a record by offset and size; equality here keeps those
    // cuts inside the record.
    if (offset != h.record_size) {
        Fail(file, "record size " + std::to_string(h.record_size) +
                       " does not match the fields, which take " + std::to_string(offset) +
                       " bytes");
    }
    // Each data block starts with 6 bytes of chain bookkeeping.
    if (h.record_size > h.block_size - 6) {
        Fail(file, "record size " + std::to_string(h.record_size) +
                       " does not fit in a data block of " + std::to_string(h.block_size) +
                       " bytes");
    }
    // At this point a block has room for at least one record, so the limit Table::FollowChain
    // derives from these sizes is never 0.
    return ParsedHeader{h, code_page, std::move(fields)};
}

}  // namespace wexo::paradox
