// The code pages Paradox tables store their text in, and their conversion to UTF-8.
//
// A 4.x to 7 table names its code page in the header; 3.x tables carry none and were written
// under DOS, so they are read as code page 437. Any single-byte code page the C library's
// converter knows (852, 866, 1250, 1251…) is decoded; 437, 850, 860 and 1252, the pages of
// Brazilian installations, are built in.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace wexo::paradox {

class CodePage {
  public:
    // Any number: a page this reader cannot decode is only refused when text in it must be
    // decoded, so a table of numbers only reads in every code page.
    static CodePage FromNumber(int number);

    int Number() const { return number_; }
    // "cp437", "cp1251"…
    std::string Name() const;
    // True when ToUtf8 can decode every byte string.
    bool Decodes() const { return high_ != nullptr; }
    // ASCII bytes are the same in every page and always decode; a byte 0x80 and above in a page
    // that Decodes() not throws ValueProblem naming the page. A byte the page leaves undefined
    // becomes U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;

  private:
    // Characters of the bytes 0x80 to 0xFF.
    using HighHalf = std::array<char32_t, 128>;
    CodePage(int number, std::shared_ptr<const HighHalf> high)
        : number_(number), high_(std::move(high)) {}
    static std::shared_ptr<const HighHalf> ConvertedHighHalf(int number);

    int number_;
    std::shared_ptr<const HighHalf> high_;
};

}  // namespace wexo::paradox
