// Field helpers that the CNAB 240 and CNAB 400 records of several banks share.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/titulo.hpp"

namespace wexo {

// The code a bank's table gives the title's occurrence kind. Kinds past the table register the
// title ("01").
template <std::size_t N>
const char* CodeForKind(const std::array<const char*, N>& codes, const TWexoTitulo& title) {
    const auto kind = title.OcorrenciaOriginal.Kind;
    return kind < N ? codes[kind] : "01";
}

// text in an alphanumeric field aligned to the right: blanks on the left, a longer text keeps
// its first characters, line breaks become blanks.
std::string RightAligned(const std::string& text, int width);

// An agency or account number in a numeric field: its digits only ("12-3" is sent as 123), so
// that a separator typed with the number never reaches the bank.
std::string AccountDigits(const std::string& number);

// An agency or account check digit in any field: as stored, trimmed. Several banks use the
// letter "X" as a check digit; the digits-only rule of numbers would send it as "0".
std::string CheckDigitAsStored(const std::string& digit);

// text in a field filled with "0" on the right: a longer text keeps its first characters, line
// breaks become blanks.
std::string LeftAlignedZeroFilled(const std::string& text, int width);

// Two records of one title as one remittance entry: first, a line break, second.
std::string TwoRecords(std::string first, const std::string& second);

}  // namespace wexo
