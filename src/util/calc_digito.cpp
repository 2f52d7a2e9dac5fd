#include "util/calc_digito.hpp"

#include <string_view>

namespace wexo {

void TWexoCalcDigito::ResetDefaults() {
    FirstWeight = 2;
    LastWeight = 9;
    CurrentWeight = 0;
    Formula = TWexoCalcFormula::Modulo11;
}

namespace {

// The weighted sum from the rightmost character; the formula and the weight direction are
// fixed per instantiation, so the per-digit loop carries no branch on them.
template <bool kModulo10, bool kDescending>
std::int64_t WeightedSum(std::string_view digits, std::int64_t first, std::int64_t last,
                         std::int64_t w) {
    std::int64_t sum = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const unsigned d = static_cast<unsigned char>(*it) - unsigned{'0'};
        std::int64_t p = (d <= 9 ? static_cast<std::int64_t>(d) : 0) * w;
        if constexpr (kModulo10) {
            // The sum of the first two decimal digits of the product (18 counts 9). Below 100
            // that is p - 9 * (p / 10), with no branch for the random digits to mispredict.
            while (p >= 100)
                p /= 10;
            if (p >= 0) p -= 9 * (p / 10);
        }
        sum += p;
        if constexpr (kDescending) {
            if (--w < last) w = first;
        } else {
            if (++w > last) w = first;
        }
    }
    return sum;
}

}  // namespace

void TWexoCalcDigito::Calculate() {
    std::size_t begin = 0;
    std::size_t end = Document.size();
    while (begin < end && static_cast<unsigned char>(Document[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(Document[end - 1]) <= 32)
        --end;
    if (begin > 0 || end < Document.size()) Document = Document.substr(begin, end - begin);
    const bool modulo10 = Formula == TWexoCalcFormula::Modulo10;
    const bool descending = LastWeight < FirstWeight;
    const std::int64_t start =
        (FirstWeight <= CurrentWeight && CurrentWeight <= LastWeight) ? CurrentWeight : FirstWeight;
    const auto sum =
        modulo10
            ? (descending ? WeightedSum<true, true>(Document, FirstWeight, LastWeight, start)
                          : WeightedSum<true, false>(Document, FirstWeight, LastWeight, start))
            : (descending ? WeightedSum<false, true>(Document, FirstWeight, LastWeight, start)
                          : WeightedSum<false, false>(Document, FirstWeight, LastWeight, start));
    DigitSum = static_cast<std::int32_t>(sum);
    if (modulo10) {
        Remainder = static_cast<std::int32_t>(sum % 10);
        FinalDigit = Remainder == 0 ? 0 : 10 - Remainder;
    } else {
        Remainder = static_cast<std::int32_t>(sum % 11);
        FinalDigit = Remainder <= 1 ? 0 : 11 - Remainder;
    }
}

}  // namespace wexo
