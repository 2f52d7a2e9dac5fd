// The pieces a bank's rule joins into a barcode's 25-digit free field (and into the digits its
// check digits weigh). A piece never gets cut: a cut agency, account or code would credit
// another account, so a piece that does not fit its slot, or holds a non-digit, is refused with
// one message naming the field: Campo <field> "<value>" não cabe no código de barras (<rule>).
#pragma once

#include <string>
#include <string_view>

namespace wexo {

// Raises the pieces' Error: Campo <field> "<value>" não cabe no código de barras (<rule>).
[[noreturn]] void RefusePiece(std::string_view value, const char* field, std::string_view rule);

// A piece that must be given: 1 to width digits, zero-filled on the left. Empty, longer or
// non-digit is refused ("<width> dígitos numéricos").
std::string RequiredPiece(std::string_view value, int width, const char* field);

// A piece that may be blank: empty gives width zeros; zeros on the left beyond the width are
// dropped (the number stays the same: an account held as 0000012345 fills a slot of 8 as
// 00012345). Any other longer value or a non-digit is refused.
std::string ZeroFilledPiece(std::string_view value, int width, const char* field);

// A piece filled with zeros on the right up to width; empty gives zeros. Longer or non-digit
// is refused.
std::string RightZeroFilledPiece(std::string_view value, int width, const char* field);

// A piece whose length the layout chooses later: digits or nothing, returned as given;
// anything else is refused ("apenas dígitos").
const std::string& DigitsOrEmptyPiece(const std::string& value, const char* field);

}  // namespace wexo
