// The header of a Paradox table file (.DB): table facts and the field list.
//
// Parsed once when a table is opened; every value is checked against the file and against
// the other values before it is used, so a damaged header gives a wexo::Error naming the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paradox/code_page.hpp"
#include "paradox/field.hpp"

namespace wexo::paradox {

class BinaryFile;

struct TableHeader {
    int record_size = 0;  // bytes per record, the sum of the field sizes
    int header_size = 0;  // data block 1 starts here
    int file_type = 0;    // 0 = keyed table, 2 = table without key
    int block_size = 0;   // bytes per data block
    std::uint32_t num_records = 0;
    int num_fields = 0;
    int primary_key_fields = 0;    // the first fields form the key
    int file_version_id = 0;       // 3 = 3.0, 4 = 3.5, 5-9 = 4.x, 10-11 = 5.x, 12 = 7
    std::optional<int> code_page;  // as stored; 3.x files carry none
    std::string table_name;        // the name the table had when it was built, not the file's
    int first_block = 0;           // 0 = no data block
    int last_block = 0;
};

struct ParsedHeader {
    TableHeader header;
    CodePage text_code_page;  // the stored code page, or 437 for 3.x files
    std::vector<Field> fields;
};

// Reads and checks the header of file. Throws wexo::Error (naming the file) for a file that is
// not a Paradox table, a password-protected table and a header that does not fit together.
ParsedHeader ReadTableHeader(BinaryFile& file);

// "3.0", "3.5", "4", "5", "7" for a file version id.
std::string ParadoxVersionName(int file_version_id);

}  // namespace wexo::paradox
