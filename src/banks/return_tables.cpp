/*
 * Turns the raw codes and numbers of a return record into the fields of a ReturnEntry. Codes are
 * looked up in the bank's table first and then in the standard one, so a bank's row overrides a
 * standard row with the same code. A reader passes the result of ReasonCodes to AddReasons, which
 * keeps codes that have no text.
 */
#include "banks/return_tables.hpp"

#include "util/text.hpp"

namespace wexo {

namespace {

// The result points into the table's own rows, so it is valid only while they exist.
const OccurrenceInfo* FindOccurrence(OccurrenceTable table, const std::string& code) {
    for (const OccurrenceInfo& row : table) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

}  // namespace

void ReadOccurrence(const ReturnRecord& record, int from, int to, ReturnEntry& entry,
                    OccurrenceTable bank, OccurrenceTable standard) {
    entry.occurrence = record.Trimmed(from, to);
    const OccurrenceInfo* row = FindOccurrence(bank, entry.occurrence);
    if (row == nullptr) row = FindOccurrence(standard, entry.occurrence);
    // An unknown code is reported without stopping the read; the entry's text and closes_title
    // stay as they were.
    if (row == nullptr) {
        entry.category = ReturnCategory::kOutros;
        record.Problem("código de ocorrência " + record.Quoted(from, to) +
                       " desconhecido para o banco");
        return;
    }
    entry.occurrence_text = row->text;
    entry.category = row->category;
    entry.closes_title = row->closes;
}

std::vector<std::string> ReasonCodes(const ReturnRecord& record, int from, int to, int width) {
    std::vector<std::string> codes;
    // A group that would run past to is not read: 378-385 with width 2 gives groups at 378, 380,
    // 382 and 384.
    for (int at = from; at + width - 1 <= to; at += width) {
        std::string code = record.Trimmed(at, at + width - 1);
        if (code.empty() || code.find_first_not_of('0') == std::string::npos) continue;
        codes.push_back(std::move(code));
    }
    return codes;
}

namespace {

const ReasonInfo* FindReason(ReasonTable table, const std::string& code) {
    for (const ReasonInfo& row : table) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

}  // namespace

void AddReasons(ReturnEntry& entry, const std::vector<std::string>& codes, ReasonTable bank,
                ReasonTable standard) {
    for (const std::string& code : codes) {
        const ReasonInfo* row = FindReason(bank, code);
        if (row == nullptr) row = FindReason(standard, code);
        entry.reasons.push_back({code, row != nullptr ? std::string(row->text) : std::string()});
    }
}

std::string StoredNossoNumero(std::string_view digits, int width) {
    // Trimming comes first so that blanks don't count among the last characters: with width 8,
    // "123 " gives "00000123".
    return PadLeftTo(LastChars(Trim(digits), width), width, '0');
}

std::string WithCheckDigit(const std::string& number, const std::string& check_digit) {
    const std::string digit = Trim(check_digit);
    return digit.empty() ? number : number + "-" + digit;
}

}  // namespace wexo
