// Conversions between the window's staging texts and the title's values.
//
// A date text has eight characters "dd/mm/yy"; the blank one is "  /  /  ". Reading accepts
// "dd/mm/yy" and "dd/mm/yyyy"; a two-digit year lies in the century of the reference year,
// raised by 100 years when it would lie more than 50 years before it. Money texts are in
// Brazilian notation ("150,5", "1.234,56").
#pragma once

#include <string>

#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {

inline constexpr const char* kBlankDateText = "  /  /  ";

// "dd/mm/yy"; the blank date text for no date.
std::string DateText(Date date);
// Raises the conversion failure "'<text>' não é uma data válida" for a blank or invalid text.
Date ReadDateText(const std::string& text, int reference_year);
// No date (0) for a blank or invalid text.
Date ReadDateTextOrZero(const std::string& text, int reference_year);

// Raises the conversion failure "'<text>' não é um valor válido" for a blank or invalid text.
Money ReadMoneyText(const std::string& text);
// 0 for a blank or invalid text.
Money ReadMoneyTextOrZero(const std::string& text);

// The pattern "0.00" in Brazilian notation: 1.505 gives "1,51", 3 gives "3,00".
std::string FormatTwoDecimals(double value);

}  // namespace wexo
