// Reading a bank boleto back from its typeable line or its barcode: what its 44 digits say and
// whether its check digits hold.
//
// Barcode: bank (1-3), currency (4), general check digit (5), due-date factor (6-9), value in
// cents (10-19), the bank's free field (20-44). Typeable line: field 1 (bank, currency, free
// field 1-5, digit), field 2 (free field 6-15, digit), field 3 (free field 16-25, digit), the
// general check digit, then factor and value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/date.hpp"
#include "util/money.hpp"

namespace wexo {

struct DecodedBoleto {
    std::string barcode;        // 44 digits
    std::string typeable_line;  // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D FFFFVVVVVVVVVV"
    std::string bank;           // 3 digits
    std::string currency;       // "9": real
    std::string factor;         // 4 digits; "0000": no due date
    // The due date: of the days the factor names (it restarted at 1000 on 2025-02-22, so they
    // lie 9,000 days apart), the one closest to the reference date. None for factor 0000.
    Date due;
    // The day factor 1000 named in the cycle chosen (2000-07-03 before the restart); none for a
    // factor below 1000 or 0000.
    Date cycle_start;
    Money value;
    std::string free_field;  // 25 digits
    // Each check digit that does not hold, named ("campo 1", "campo 2", "campo 3", "dígito
    // geral do código de barras"), with the digit it has and the one it should have.
    std::vector<std::string> problems;
    bool Valid() const { return problems.empty(); }
};

// Reads a 47-digit typeable line or a 44-digit barcode; blanks, dots and hyphens are ignored.
// Raises a wexo::Error for anything else (other characters, another count of digits, a
// utility or tax slip, whose line starts with 8 and has 48 digits).
DecodedBoleto DecodeBoleto(std::string_view text, Date reference);

}  // namespace wexo
