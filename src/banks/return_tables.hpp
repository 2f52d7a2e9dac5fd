// What every return reader shares: occurrence and reason tables of the banks, and the pieces
// of an entry that every layout fills the same way.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/return_file.hpp"

namespace wexo {

// One row of a bank's occurrence table: code, meaning, category, and whether the title leaves
// the bank's open portfolio (paid or removed).
struct OccurrenceInfo {
    std::string_view code;
    std::string_view text;
    ReturnCategory category;
    bool closes = false;
};
using OccurrenceTable = std::span<const OccurrenceInfo>;

// One row of a reason (motivo) table.
struct ReasonInfo {
    std::string_view code;
    std::string_view text;
};
using ReasonTable = std::span<const ReasonInfo>;

// Reads the occurrence code at [from, to] into the entry with its text and category, from the
// bank's table, else from the standard one. A code neither has is a problem, and the entry keeps
// the code with category "outros".
void ReadOccurrence(const ReturnRecord& record, int from, int to, ReturnEntry& entry,
                    OccurrenceTable bank, OccurrenceTable standard = {});

// The codes of width characters in [from, to], in order; a code of zeros or blanks is none.
std::vector<std::string> ReasonCodes(const ReturnRecord& record, int from, int to, int width);

// Appends the codes to the entry's reasons with their texts: from the bank's table, else from
// the standard one, else empty.
void AddReasons(ReturnEntry& entry, const std::vector<std::string>& codes, ReasonTable bank,
                ReasonTable standard = {});

// The nosso número as the system stores it from the digits the bank returned: the last width
// characters, left-padded with "0" (the title's setter zero-fills to the bank's maximum).
std::string StoredNossoNumero(std::string_view digits, int width);

// number, "-" and check digit; number alone when the check digit is blank.
std::string WithCheckDigit(const std::string& number, const std::string& check_digit);

}  // namespace wexo
