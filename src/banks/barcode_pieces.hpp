// Checks for the pieces a bank's rule fits into a barcode's free field itself. Pieces joined
// unfitted go through TWexoBancoClass::BarcodePiece instead.
#pragma once

#include <string>
#include <string_view>

namespace wexo {

// value zero-filled on the left to width (a longer value keeps its first characters). Raises
// Error naming the field and the value when the piece is not all digits.
std::string ZeroFilledPiece(std::string_view value, int width, const char* field);

// value unchanged. Raises Error naming the field and the value when it is empty or not all
// digits.
std::string RequireDigits(std::string value, const char* field);

}  // namespace wexo
