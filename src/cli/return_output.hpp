// The command line's forms of a read return file.
//
// JSON: one object with the header, the entries in file order, the trailer totals and the
// problems; amounts as decimal strings with two decimals ("153.75"), dates as "YYYY-MM-DD",
// null where the file has no date or the layout no such field.
// CSV: a header row, then one row per entry (UTF-8, "," between fields, "." decimals, fields
// control characters escaped as in every report line, fields quoted when they hold a comma or
// a quote; reason codes joined with a blank).
#pragma once

#include <iosfwd>

#include "engine/return_file.hpp"

namespace wexo {

void WriteReturnJson(const ReturnFile& file, std::ostream& out);
void WriteReturnCsv(const ReturnFile& file, std::ostream& out);

}  // namespace wexo
