// Copies and fills of a few bytes in whole eight-byte words, for the fields of bank records:
// most are shorter than a call to memcpy is worth.
#pragma once

#include <cstdint>
#include <cstring>

namespace wexo {

// Writes fill over out[0, n), and over up to 7 bytes past it. REQUIRES: room for n + 7 bytes.
inline void FillWords(char* out, std::size_t n, char fill) {
    const std::uint64_t word = 0x0101010101010101ULL * static_cast<unsigned char>(fill);
    for (std::size_t k = 0; k < n; k += 8)
        std::memcpy(out + k, &word, 8);
}

// Copies in[0, n) to out; reads and writes nothing past them. REQUIRES: the two do not overlap.
inline void CopyFew(char* out, const char* in, std::size_t n) {
    if (n >= 8) {
        // Whole words, the last one overlapping its neighbour where n is not a multiple of 8.
        for (std::size_t k = 0; k + 8 < n; k += 8)
            std::memcpy(out + k, in + k, 8);
        std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}

}  // namespace wexo
