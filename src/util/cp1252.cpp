/*
 * Converts between UTF-8 and Windows-1252. Towards the code page, CopyUtf8AsCp1252 does the work,
 * decoding and checking each sequence, and Utf8ToCp1252 wraps it in a string; what is malformed or
 * has no byte becomes '?'. The way back maps each byte to a code point and encodes it with
 * AppendUtf8.
 */
#include "util/cp1252.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace wexo {
namespace {

// Code points of the bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Tries the direct ranges, then searches the table: 0x20AC (€) is at index 0 and gives 0x80.
int EncodeCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
        if (kHighBlock[i] == cp) return static_cast<int>(0x80 + i);
    }
    return '?';
}

}  // namespace

// Encodes 0xE9 (é) as C3 A9. The code point is not checked, so the caller must pass a valid one.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8ToCp1252(std::string_view utf8) {
    // No character takes more bytes in the code page than in UTF-8, so the input's size is enough.
    std::string out(utf8.size(), '\0');
    out.resize(static_cast<std::size_t>(CopyUtf8AsCp1252(out.data(), utf8) - out.data()));
    return out;
}

// REQUIRES: room for utf8.size() bytes at out. Returns the end of what was written and adds no
// terminator.
char* CopyUtf8AsCp1252(char* out, std::string_view utf8) {
    const char* const p = utf8.data();
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        // Records are mostly ASCII: eight bytes at a time while they are. The output is never
        // ahead of the input, so a whole word always has room.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            std::memcpy(out, &word, 8);
            const std::uint64_t high = word & 0x8080808080808080ULL;
            if (high == 0) {
                out += 8;
                i += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                // The word's bytes before its first non-ASCII one are already in place.
                const auto ascii = static_cast<std::size_t>(std::countr_zero(high)) / 8;
                out += ascii;
                i += ascii;
            }
            break;
        }
        // The word loop may have used up the input, and p[i] would then lie past its end.
        if (i == n) break;
        const auto lead = static_cast<unsigned char>(p[i]);
        if (lead < 0x80) {
            *out++ = p[i++];
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // Other lead bytes, such as a stray continuation byte, leave len at 0 and count as
        // invalid.
        if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2, cp = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3, cp = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4, cp = lead & 0x07, min = 0x10000;
        }
        bool valid = len > 0 && i + len <= n;
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto c = static_cast<unsigned char>(p[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *out++ = '?';
            ++i;
            continue;
        }
        *out++ = static_cast<char>(EncodeCodePoint(cp));
        i += len;
    }
    return out;
}

char32_t Cp1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighBlock[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // A first guess for text with few accents; the string grows when more is needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            AppendUtf8(out, Cp1252CodePoint(b));
        }
    }
    return out;
}

}  // namespace wexo
