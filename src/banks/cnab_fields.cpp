#include "banks/cnab_fields.hpp"

#include "util/text.hpp"

namespace wexo {

std::string RightAligned(const std::string& text, int width) {
    return PadLeftTo(FlattenLineBreaks(text), width, ' ');
}

std::string TwoRecords(std::string first, const std::string& second) {
    first.reserve(first.size() + 2 + second.size());
    first += "\r\n";
    first += second;
    return first;
}

}  // namespace wexo
