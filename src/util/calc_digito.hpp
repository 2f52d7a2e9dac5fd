// TWexoCalcDigito: weighted-sum check digits, modulo 11 or modulo 10, over a string of digits.
//
// A small stateful object: the caller sets weights and formula, puts the digits in Document,
// calls Calculate and reads FinalDigit, DigitSum or Remainder. Settings and results persist
// between calculations, so a caller that relies on the defaults calls ResetDefaults first.
#pragma once

#include <cstdint>
#include <string>

namespace wexo {

enum class TWexoCalcFormula : std::uint8_t { Modulo11 = 0, Modulo11Alt = 1, Modulo10 = 2 };

class TWexoCalcDigito {
  public:
    std::int32_t FirstWeight = 2;
    std::int32_t LastWeight = 9;
    // Start weight, used only when it lies between FirstWeight and LastWeight.
    std::int32_t CurrentWeight = 0;
    TWexoCalcFormula Formula = TWexoCalcFormula::Modulo11;
    std::string Document;
    std::int32_t FinalDigit = 0;
    std::int32_t DigitSum = 0;
    std::int32_t Remainder = 0;

    // Weights 2..9, Modulo11, no start weight. Document and results stay.
    void ResetDefaults();

    // Weighs Document from its rightmost character (a non-digit counts 0), cycling the weights
    // (descending when LastWeight < FirstWeight), then reduces the sum. Stores Document back
    // trimmed. Never fails.
    void Calculate();
};

}  // namespace wexo
