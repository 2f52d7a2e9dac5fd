// The code pages Paradox tables store their text in, and their conversion to UTF-8.
//
// A 4.x to 7 table names its code page in the header; 3.x tables carry none and were written
// under DOS, so they are read as code page 437.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wexo::paradox {

// A code page this reader can decode (437 and 850: DOS Latin; 860: DOS Portuguese;
// 1252: Windows Latin).
class CodePage {
  public:
    // Empty when the number is not one of the supported code pages.
    static std::optional<CodePage> FromNumber(int number);

    int Number() const { return number_; }
    // "cp437", "cp850", "cp860", "cp1252".
    std::string Name() const;
    // Every byte maps to one character, so any byte string converts.
    std::string ToUtf8(std::string_view bytes) const;

  private:
    explicit CodePage(int number) : number_(number) {}
    int number_;
};

}  // namespace wexo::paradox
