#include "banks/cnab_fields.hpp"

#include "util/text.hpp"

namespace wexo {

std::string RightAligned(const std::string& text, int width) {
    return PadLeftTo(FlattenLineBreaks(text), width, ' ');
}

std::string AccountDigits(const std::string& number) {
    return DigitsOnly(number);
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
