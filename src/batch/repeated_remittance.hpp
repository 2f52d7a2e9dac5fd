// An integration table run twice: the bank refuses a file number it has already received, or
// worse, registers the titles twice. Before it writes anything, the batch looks in the
// remittance folder for a file of the same bank, account and file number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/table_cursor.hpp"

namespace wexo {

// What tells one remittance of a beneficiary from another at its bank, as a CNAB 240 file
// header writes it (Windows-1252 bytes): the bank (1–3), the agency and its check digit
// (53–58), the account and its check digit (59–71) and the file number (158–163).
struct RemittanceKey {
    std::string bank;
    std::string agency;
    std::string agency_digit;
    std::string account;
    std::string account_digit;
    std::string file_number;
    bool operator==(const RemittanceKey&) const = default;
};

// The key of the remittance the table's run would write: Banco do Brasil when a row selects
// it (BANCO 1; the batch selects no other bank, and a row of another bank keeps the one
// selected), the last row's beneficiary and NUM_ARQUIVO, which the header carries. None when
// the run writes no remittance (the last row's TIPO is "B") or no row selects a bank.
// Walks the table to its end; leaves it at its first row.
std::optional<RemittanceKey> RemittanceKeyOf(TableCursor& table);

// The key a CNAB 240 remittance file header carries; none when record is no such header.
std::optional<RemittanceKey> HeaderKey(std::string_view record);

// The first file (by name) of folder named "*.rem" (any case) whose first record carries key;
// empty when there is none or the folder does not exist. Reads only the first record of each
// regular file; one that cannot be read or is shorter than a record does not count.
std::string FindRemittance(const std::string& folder, const RemittanceKey& key);

}  // namespace wexo
