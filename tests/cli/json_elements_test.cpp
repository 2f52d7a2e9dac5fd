// Finding the titles of an input in its text: each element of the top-level array whole, and
// nothing inside a string or a nested value taken for a boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/json_elements.hpp"

namespace wexo {
namespace {

// Cuts the spans that TopLevelArrayElements reports out of the same text, from begin up to but not
// including end, so the table below can compare source characters with source characters. A
// missing key, a member that is no array and an empty array all come out as an empty vector.
std::vector<std::string> Elements(const std::string& text, const std::string& key = "Titulos") {
    std::vector<std::string> found;
    for (const JsonSpan& span : TopLevelArrayElements(text, key))
        found.push_back(text.substr(span.begin, span.end - span.begin));
    return found;
}

TEST(TopLevelArrayElements, FindsEachElementWhole) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> elements;
    };
    const std::vector<Case> cases = {
        {"objects after other members",
         R"({"Cedente": {"Titulos": [1]}, "Titulos": [{"a": 1}, {"b": [2, {"c": "}"}]}]})",
         {R"({"a": 1})", R"({"b": [2, {"c": "}"}]})"}},
        {"scalars and blanks",
         "{ \"Titulos\" :\n[ 1 ,\t\"x\" , null,true , -2.5e3 ]\r\n}",
         {"1", "\"x\"", "null", "true", "-2.5e3"}},
        {"brackets, commas and escaped quotes inside strings",
         R"({"Titulos": [{"a": "],\"[{"}, "\\", "\"]"]})",
         {R"({"a": "],\"[{"})", R"("\\")", R"("\"]")"}},
        {"the key written with escapes", R"({"Titul\u006fs": [[1], []]})", {"[1]", "[]"}},
        {"an empty array", R"({"Titulos": []})", {}},
        {"an empty array with blanks", R"({"Titulos": [ ] })", {}},
        {"no such member", R"({"Cedente": {}})", {}},
        {"an empty object", R"({})", {}},
        {"the member is no array", R"({"Titulos": {"x": [1]}})", {}},
        {"a key that only starts the same", R"({"Titulos2": [1], "Titulos": [2]})", {"2"}},
        {"the top level is an array", R"([{"Titulos": [1]}])", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements are compared unparsed, so a lost inner blank would fail too.
        EXPECT_EQ(Elements(c.text), c.elements);
    }
}

}  // namespace
}  // namespace wexo
