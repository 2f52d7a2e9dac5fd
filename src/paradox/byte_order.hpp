// Reading integers out of byte strings: header and .MB structures are little-endian, field
// values inside records big-endian.
// REQUIRES (every function): the bytes read lie inside bytes; callers check sizes first.
#pragma once

#include <cstdint>
#include <string_view>

namespace wexo::paradox {

inline std::uint8_t ByteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

inline std::uint16_t Le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8);
}

inline std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Le16(bytes, at)) |
           static_cast<std::uint32_t>(Le16(bytes, at + 2)) << 16;
}

inline std::uint64_t Be64(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | ByteAt(bytes, at + i);
    return value;
}

inline bool AllZero(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != 0) return false;
    }
    return true;
}

}  // namespace wexo::paradox
