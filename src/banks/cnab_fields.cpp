#include "banks/cnab_fields.hpp"

#include "util/text.hpp"

namespace wexo {

std::string RightAligned(const std::string& text, int width) {
    return PadLeftTo(FlattenLineBreaks(text), width, ' ');
}

}  // namespace wexo
