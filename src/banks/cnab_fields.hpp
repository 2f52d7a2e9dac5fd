// Field helpers that the CNAB 240 and CNAB 400 records of several banks share.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/titulo.hpp"

namespace wexo {

// One row of a bank's occurrence table: the occurrence kind and the code sent for it.
struct OccurrenceCode {
    int kind;
    const char* code;
};

// The code a bank's table gives the title's occurrence kind. A kind the table does not list
// registers the title ("01").
template <std::size_t N>
const char* CodeForKind(const std::array<OccurrenceCode, N>& table, const TWexoTitulo& title) {
    for (const OccurrenceCode& row : table) {
        if (row.kind == title.OcorrenciaOriginal.Kind) return row.code;
    }
    return "01";
}

// text in an alphanumeric field aligned to the right: blanks on the left, a longer text keeps
// its first characters, line breaks become blanks.
std::string RightAligned(const std::string& text, int width);

// An agency or account number in a numeric field: its digits without leading zeros ("12-3" is
// sent as 123, an account held as 0000012345 as 12345), so that neither a separator typed with
// the number nor the zeros of a wider width it was held with push its digits out of the field.
std::string AccountDigits(const std::string& number);
// The same zero-filled on the left to width, for numbers joined into one field.
std::string AccountDigits(const std::string& number, int width);

// An agency or account check digit in any field: as stored, trimmed. Several banks use the
// letter "X" as a check digit; the digits-only rule of numbers would send it as "0".
std::string CheckDigitAsStored(const std::string& digit);

// A payer's CEP: its digits ("12345-678" is sent as 12345678). Cut to the field it would lose
// its last digit and send the title to another address.
std::string CepDigits(const std::string& cep);

// text in a field filled with "0" on the right: a longer text keeps its first characters, line
// breaks become blanks.
std::string LeftAlignedZeroFilled(const std::string& text, int width);

// Two records of one title as one remittance entry: first, a line break, second.
std::string TwoRecords(std::string first, const std::string& second);

}  // namespace wexo
