// Where the elements of one array of a JSON text lie, so that they can be read one at a time
// instead of all at once.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace wexo {

// The bytes [begin, end) of one value in a text.
struct JsonSpan {
    std::size_t begin;
    std::size_t end;
};

// The spans of the elements of the array that is the value of member key of the text's
// top-level object, in order; empty when there is no such member or it is no array. A key
// written with escapes ("Titul\u006fs") is the key it stands for.
// REQUIRES: text is valid JSON whose top-level keys are unique.
std::vector<JsonSpan> TopLevelArrayElements(std::string_view text, std::string_view key);

}  // namespace wexo
