// Printable ASCII (32 to 126): the bytes a fixed-width record takes as they stand. Inline and
// eight bytes at a time, since every field of every record is checked; a field whose value is a
// literal is checked at compile time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace wexo {

// The high bit of each byte of word that lies outside 32..126; exact up to the first such byte
// (from the lowest address on a little-endian machine), after which a borrow may mark more. A
// byte is outside when it has its high bit, when it is below 32 (subtracting 32 from each byte
// borrows into its high bit) or when it is 127 (zero once xored with 127, and one less borrows).
constexpr std::uint64_t OutsidePrintable(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    const std::uint64_t del = word ^ (0x7F * kOnes);
    return (word | ((word - 0x20 * kOnes) & ~word) | ((del - kOnes) & ~del)) & kHigh;
}

// True when no byte of word lies outside 32..126.
constexpr bool IsPrintableWord(std::uint64_t word) {
    return OutsidePrintable(word) == 0;
}

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// True when every byte of text is printable ASCII.
inline bool IsPrintableAscii(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        // Whole words, the last one overlapping its neighbour where n is not a multiple of 8.
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (!IsPrintableWord(LoadWord(p + i))) return false;
        }
        return IsPrintableWord(LoadWord(p + n - 8));
    }
    // Most fields are a few bytes wide (dates, codes, amounts): one word of two overlapping
    // loads of four bytes, or of the first, middle and last byte among blanks.
    std::uint64_t word = 0x2020202020202020ULL;
    if (n >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        word = (std::uint64_t{tail} << 32) | head;
    } else if (n > 0) {
        const auto byte = [](char c) {
            return static_cast<std::uint64_t>(static_cast<unsigned char>(c));
        };
        word = (word & ~0xFFFFFFULL) | byte(p[0]) | (byte(p[n / 2]) << 8) | (byte(p[n - 1]) << 16);
    }
    return IsPrintableWord(word);
}

// Length of the run of printable ASCII that text starts with.
inline std::size_t PrintableAsciiLength(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t outside = OutsidePrintable(LoadWord(text.data() + i));
        if (outside == 0) continue;
        if constexpr (std::endian::native == std::endian::little)
            return i + static_cast<std::size_t>(std::countr_zero(outside)) / 8;
        break;
    }
    while (i < text.size() && text[i] >= 0x20 && text[i] < 0x7F)
        ++i;
    return i;
}

}  // namespace wexo
