/*
 * Shapes text and numbers for fixed-width CNAB fields, leaving digit extraction, padding and
 * line-break removal to the text utilities. The two-argument AccountDigits builds on the other
 * one, so leading zeros are dropped before the width is applied.
 */
#include "banks/cnab_fields.hpp"

#include <algorithm>

#include "util/text.hpp"

namespace wexo {

std::string RightAligned(const std::string& text, int width) {
    return PadLeftTo(FlattenLineBreaks(text), width, ' ');
}

std::string AccountDigits(const std::string& number) {
    const std::string digits = DigitsOnly(number);
    // For "000" or no digits find_first_not_of gives npos; std::min turns it into the size, so
    // substr returns an empty string instead of throwing.
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

std::string AccountDigits(const std::string& number, int width) {
    return PadLeftTo(AccountDigits(number), width, '0');
}

std::string CepDigits(const std::string& cep) {
    return DigitsOnly(cep);
}

std::string CheckDigitAsStored(const std::string& digit) {
    return Trim(digit);
}

std::string LeftAlignedZeroFilled(const std::string& text, int width) {
    return PadRightTo(FlattenLineBreaks(text), width, '0');
}

std::string TwoRecords(std::string first, const std::string& second) {
    first.reserve(first.size() + 2 + second.size());
    first += "\r\n";
    first += second;
    return first;
}

}  // namespace wexo
