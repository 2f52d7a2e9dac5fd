// Listings of a Paradox table for integrators checking what the ERP wrote: JSON in the shape of
// the project's expected-contents files, and a plain-text form for reading.
//
// Both read the whole table once before writing anything, so a damaged table gives its
// wexo::Error before any output; then they read it again while writing, one record at a time.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace wexo::paradox {

// Writes {"table_file", "companion_files", "header", "fields", "rows"}: header facts (sizes,
// version, code page, the data blocks of the chain and the records in each, where memo values
// were kept), one object per field (name, type, type_code, size, BCD decimals, bytes of a memo
// or blob kept in the record) and one array per record. Values: null; text (UTF-8); integer;
// floating number; true/false; "YYYY-MM-DD"; "HH:MM:SS[.mmm]"; "YYYY-MM-DDTHH:MM:SS[.mmm]";
// {"size", "sha256"} for binary values; {"hex"} for bytes fields; {"missing_blob_file": true,
// "length_in_pointer"} for a value whose .MB file is missing.
// Returns the reader's warnings. Throws wexo::Error as paradox::Table does.
std::vector<std::string> WriteTableJson(const std::filesystem::path& db_file, std::ostream& out);

// Writes the table's facts, its fields and then each record as "name: value" lines. Text keeps
// its characters except backslash, written as \\, and the control characters, escaped as
// EscapeControls does (\r, \n, \t, \x1b, \u0085), so a value cannot break or forge a line.
// Returns the reader's warnings. Throws wexo::Error as paradox::Table does.
std::vector<std::string> WriteTableListing(const std::filesystem::path& db_file, std::ostream& out);

}  // namespace wexo::paradox
