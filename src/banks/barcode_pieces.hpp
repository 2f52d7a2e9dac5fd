// Pieces a bank's rule fits into a barcode's free field itself. A piece must fit its slot: a
// longer one or one with a non-digit is refused with TWexoBancoClass::BarcodePiece's message,
// never cut, since a cut agency, account or code credits another account. Pieces joined
// unfitted go through TWexoBancoClass::BarcodePiece itself.
#pragma once

#include <string>
#include <string_view>

namespace wexo {

// value zero-filled on the left to width; an empty value gives zeros. Zeros on the left beyond
// the width are dropped (the number stays the same: an account held as 0000012345 fills a slot
// of 8 as 00012345); any other longer value or a non-digit raises Error naming the field.
std::string ZeroFilledPiece(std::string_view value, int width, const char* field);

// value followed by zeros up to width; an empty value gives zeros. A longer value or a
// non-digit raises Error naming the field.
std::string RightZeroFilledPiece(std::string_view value, int width, const char* field);

}  // namespace wexo
