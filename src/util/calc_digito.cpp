#include "util/calc_digito.hpp"


namespace wexo {

void TWexoCalcDigito::ResetDefaults() {
    FirstWeight = 2;
    LastWeight = 9;
    CurrentWeight = 0;
    Formula = TWexoCalcFormula::Modulo11;
}

void TWexoCalcDigito::Calculate() {
    std::size_t begin = 0;
    std::size_t end = Document.size();
    while (begin < end && static_cast<unsigned char>(Document[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(Document[end - 1]) <= 32) --end;
    if (begin > 0 || end < Document.size()) Document = Document.substr(begin, end - begin);
    DigitSum = 0;
    FinalDigit = 0;
    Remainder = 0;
    const bool descending = LastWeight < FirstWeight;
    std::int64_t w = (FirstWeight <= CurrentWeight && CurrentWeight <= LastWeight) ? CurrentWeight
                                                                                   : FirstWeight;
    std::int64_t sum = 0;
    for (auto it = Document.rbegin(); it != Document.rend(); ++it) {
        const std::int64_t d = (*it >= '0' && *it <= '9') ? *it - '0' : 0;
        std::int64_t p = d * w;
        if (Formula == TWexoCalcFormula::Modulo10 && p > 9) {
            // The sum of the first two decimal digits of the product (18 counts 9).
            std::int64_t lead = p;
            while (lead >= 100) lead /= 10;
            p = lead / 10 + lead % 10;
        }
        sum += p;
        if (descending) {
            if (--w < LastWeight) w = FirstWeight;
        } else {
            if (++w > LastWeight) w = FirstWeight;
        }
    }
    DigitSum = static_cast<std::int32_t>(sum);
    if (Formula == TWexoCalcFormula::Modulo10) {
        Remainder = static_cast<std::int32_t>(sum % 10);
        FinalDigit = Remainder == 0 ? 0 : 10 - Remainder;
    } else {
        Remainder = static_cast<std::int32_t>(sum % 11);
        FinalDigit = Remainder <= 1 ? 0 : 11 - Remainder;
    }
}

}  // namespace wexo
