/*
 * Counts, cuts, pads, cleans and escapes UTF-8 text, with positions and widths given in characters
 * while storage is in bytes. CharLen decides where a character ends, and ByteOffset builds on it
 * to turn a character index into a byte offset, so cuts fall between characters. A byte that
 * starts no valid sequence counts as one character. Pure ASCII, where bytes and characters agree,
 * takes a shortcut in several functions. The last function is separate: it looks up a library
 * function at run time.
 */
#include "util/text.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "util/printable_ascii.hpp"

namespace wexo {
namespace {

// Eight bytes at a time: record texts are short, and this is on every field's path.
bool IsAscii(std::string_view text) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // All bytes are merged and tested once at the end, since a high bit set anywhere survives
        // the OR. Leftover bytes land in the lowest byte, which the mask also covers.
        bits |= word;
    }
    for (; i < text.size(); ++i)
        bits |= static_cast<unsigned char>(text[i]);
    return (bits & 0x8080808080808080ULL) == 0;
}

std::string_view TrimView(std::string_view text);

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte length of the character starting at text[i]; an invalid sequence counts as one byte.
std::size_t CharLen(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they keep
    // length 1, as does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
    }
    // A sequence cut off by the end of the text counts as one byte, so a caller that adds the
    // length never steps past the end.
    if (len == 1 || i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        // Only the lead byte is given up: in E2 41 the E2 stands alone and the "A" is still read
        // as a letter.
        if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 1;
    }
    return len;
}

// Byte offset of the character with 0-based index n (text.size() when past the end).
std::size_t ByteOffset(std::string_view text, std::size_t n) {
    if (IsAscii(text)) return std::min(n, text.size());
    std::size_t i = 0;
    while (n > 0 && i < text.size()) {
        i += CharLen(text, i);
        --n;
    }
    return i;
}

// The first n characters of text (all of it when shorter).
std::string_view Prefix(std::string_view text, std::size_t n) {
    return text.substr(0, ByteOffset(text, n));
}

bool IsBlank(char c) {
    // The cast matters where char is signed: bytes of accented letters would be negative there and
    // be trimmed as blanks. Tabs, line breaks and the other control bytes below 32 count as blank
    // too.
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimView(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // Stopping at e makes a wholly blank text end as an empty view.
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

}  // namespace

bool IsAsciiText(std::string_view text) {
    return IsAscii(text);
}

std::size_t CharCount(std::string_view text) {
    if (IsAscii(text)) return text.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i))
        ++count;
    return count;
}

std::size_t AppendCharacters(std::string& out, std::string_view text, std::size_t max_chars) {
    if (IsAscii(text)) {
        const std::size_t n = std::min(max_chars, text.size());
        out.append(text.data(), n);
        return n;
    }
    std::size_t chars = 0;
    for (std::size_t i = 0; chars < max_chars && i < text.size(); ++chars) {
        const std::size_t len = CharLen(text, i);
        // Length 1 with the high bit set means an invalid byte. It becomes one "?", so the
        // character count stays as CharCount gives it.
        if (len == 1 && static_cast<unsigned char>(text[i]) >= 0x80) {
            out.push_back('?');
        } else {
            out.append(text.data() + i, len);
        }
        i += len;
    }
    // The number of characters, not bytes, so that the padding functions know how many fill
    // characters are still due.
    return chars;
}

// Writes no terminator. The output never has more bytes than the input, nor more than four per
// character, so out needs room for the smaller of text.size() and 4 * max_chars.
CopiedCharacters CopyRecordCharacters(char* out, std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    char* const start = out;
    while (chars < max_chars && i < text.size()) {
        // Runs of printable ASCII, most of any record, are copied whole.
        const std::size_t room = std::min(max_chars - chars, text.size() - i);
        // room mixes bytes and characters on purpose: in printable ASCII they are the same, so the
        // run can pass neither the character limit nor the end of the text.
        const std::size_t run = PrintableAsciiLength(text.substr(i, room));
        out = std::copy_n(text.data() + i, run, out);
        chars += run;
        i += run;
        // Either limit may have been reached, and text[i] below could lie past the end.
        if (run == room) break;
        const auto lead = static_cast<unsigned char>(text[i]);
        // CharLen gets the whole text, not the window of room bytes, or a character crossing the
        // window's edge would be taken for a broken one.
        const std::size_t len = lead < 0x80 ? 1 : CharLen(text, i);
        if (lead < 0x80) {
            *out++ = ' ';  // a C0 control or DEL
        } else if (len == 1) {
            *out++ = '?';
        } else if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            *out++ = ' ';  // U+0080 to U+009F: two bytes, one character, one blank
        } else {
            out = std::copy_n(text.data() + i, len, out);
        }
        i += len;
        ++chars;
    }
    return {chars, static_cast<std::size_t>(out - start)};
}

std::string PadRightTo(std::string_view text, int width, char fill) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string out;
    // A character takes at most four bytes, which bounds what a long text can add.
    out.reserve(std::max(w, std::min(text.size(), 4 * w)));
    // At most w characters are appended, so w - chars cannot wrap; a longer text is cut to its
    // first w characters.
    const std::size_t chars = AppendCharacters(out, text, w);
    out.append(w - chars, fill);
    return out;
}

std::string PadLeftTo(std::string_view text, int width, char fill) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string out;
    out.reserve(std::max(w, std::min(text.size(), 4 * w)));
    const std::size_t chars = AppendCharacters(out, text, w);
    // The fill goes in front only after the text is cut, so a text that is too long loses its end,
    // as in PadRightTo.
    out.insert(0, w - chars, fill);
    return out;
}

std::string ZeroPadText(std::string_view text, int width) {
    // Trimming first keeps blanks from standing between the zeros and the digits: " 42 " at width
    // 5 gives "00042".
    return PadLeftTo(TrimView(text), width, '0');
}

void AppendZeroPadInt(std::string& out, int width, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto length =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    // Zeros go before a minus sign, so -5 at width 4 gives "00-5". A number wider than the field
    // keeps its leading digits: 12345 at width 3 gives "123".
    out.append(w > length ? w - length : 0, '0').append(digits, std::min(length, w));
}

std::string ZeroPadInt(int width, std::int64_t value) {
    std::string out;
    AppendZeroPadInt(out, width, value);
    return out;
}

std::string GroupThousands(std::int64_t value) {
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string out = digits.substr(0, sign);
    const std::size_t n = digits.size() - sign;
    for (std::size_t i = 0; i < n; ++i) {
        // A dot goes in wherever the digits still to come are a multiple of three: 1234567 has six
        // left at i = 1 and three at i = 4, giving "1.234.567". The sign is left out of the count.
        if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[sign + i]);
    }
    return out;
}

std::string DigitsOnly(std::string_view text) {
    std::string out(text.size(), '\0');
    char* end = out.data();
    // Every byte is stored and only a digit moves the end on: no branch per byte.
    for (char c : text) {
        *end = c;
        // end moves at most one place per byte read, so the store above stays inside out. A
        // non-digit is overwritten by the next byte or cut off by the resize.
        end += static_cast<int>(c >= '0' && c <= '9');
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

bool IsDigitChar(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsAllDigits(std::string_view text) {
    // Empty text is not a number. In the loop a byte below "0" wraps to a large unsigned value, so
    // one comparison checks both ends of the range.
    bool digits = !text.empty();
    for (char c : text)
        digits &= static_cast<unsigned char>(c - '0') <= 9;
    return digits;
}

std::string SpaceString(int count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string();
}

std::string RemoveAll(std::string_view text, const std::vector<std::string>& strings) {
    std::string result(text);
    if (text.empty() || strings.empty()) return result;
    // Shortest first, list order kept among equal lengths; then used from the longest down.
    std::vector<std::string> sorted(strings);
    // Longer strings must go first: removing "abc" and then "ab" from "abcd" leaves "d", while the
    // other order would leave "cd". Walking the sorted list backwards also means that, among equal
    // lengths, the last one listed is used first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return a.size() < b.size();
    });
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const std::string& s = *it;
        // An empty string is found everywhere and erases nothing, so the loop below would never
        // end.
        if (s.empty()) continue;
        std::size_t pos = result.find(s);
        while (pos != std::string::npos) {
            result.erase(pos, s.size());
            // The search goes on from the gap, so a match formed by joining both sides of it can
            // stay: removing "ab" from "aabb" leaves "ab".
            pos = result.find(s, pos);
        }
    }
    return result;
}

std::string StripTrailingDelims(std::string_view text) {
    std::string out = Trim(text);
    while (!out.empty() && (out.back() == '\\' || out.back() == '/'))
        out.pop_back();
    return out;
}

std::string TrimLeft(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && IsBlank(text[b]))
        ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1]))
        --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string Copy(std::string_view text, int start, int count) {
    if (count <= 0) return {};
    if (start < 1) {
        // Characters before position 1 do not exist; they still use up the count.
        const std::int64_t rest = static_cast<std::int64_t>(count) + start - 1;
        // The sum is made in 64 bits because start may be near the lowest int. Copying 4
        // characters of "abcdef" from position -1 leaves rest = 2 and gives "ab".
        if (rest <= 0) return {};
        count = static_cast<int>(rest);
        start = 1;
    }
    // A start past the end yields text.size(), which substr accepts, so the result is empty and
    // nothing is thrown.
    const std::size_t b = ByteOffset(text, static_cast<std::size_t>(start - 1));
    const std::string_view tail = text.substr(b);
    return std::string(Prefix(tail, static_cast<std::size_t>(count)));
}

std::string CopyFrom(std::string_view text, int start) {
    // Unlike in Copy, a start below 1 costs nothing here: the whole text is returned.
    if (start < 1) start = 1;
    return std::string(text.substr(ByteOffset(text, static_cast<std::size_t>(start - 1))));
}

std::string LastChars(std::string_view text, int count) {
    if (count <= 0) return {};
    const std::size_t len = CharCount(text);
    const std::size_t n = static_cast<std::size_t>(count);
    // This check comes before the subtraction below, which would wrap for a count above the
    // length.
    if (n >= len) return std::string(text);
    return std::string(text.substr(ByteOffset(text, len - n)));
}

std::string InsertAt(std::string_view text, std::string_view piece, int pos) {
    // pos is 1-based: the piece goes before that character, or at the end when pos lies beyond it.
    const std::size_t b = pos <= 1 ? 0 : ByteOffset(text, static_cast<std::size_t>(pos - 1));
    std::string out(text.substr(0, b));
    out.append(piece);
    out.append(text.substr(b));
    return out;
}

std::int32_t ToIntOrZero(std::string_view text) {
    const std::string t = Trim(text);
    std::string_view s(t);
    // from_chars does not accept a leading plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return 0;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A number must fill the whole text and fit 32 bits: "12a" and "3000000000" both give 0.
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

std::string UpperAscii(std::string text) {
    // Whole records pass here: eight bytes at a time. Per byte, the high bit of "from a" is set
    // for a 7-bit byte at or above 'a' and that of "past z" for one above 'z'; a byte that had
    // its own high bit (part of a UTF-8 character) is left alone. Each lower-case letter loses
    // 0x20.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    char* const p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        const std::uint64_t seven = word & ~kHigh;
        // With the high bits cleared, the largest byte sum is 0x7F + 0x1F = 0x9E, so no byte
        // carries into its neighbour.
        const std::uint64_t from_a = seven + (0x80 - 'a') * kOnes;
        const std::uint64_t past_z = seven + (0x80 - 'z' - 1) * kOnes;
        const std::uint64_t lower = from_a & ~past_z & ~word & kHigh;
        // The mark 0x80 shifted right by two is 0x20, so "a" (0x61) becomes "A" (0x41).
        word ^= lower >> 2;
        std::memcpy(p + i, &word, 8);
    }
    for (; i < n; ++i) {
        if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - 'a' + 'A');
    }
    return text;
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.append(sep);
        out.append(lines[i]);
    }
    return out;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out(text);
    if (IsAscii(text)) return out;
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = CharLen(out, i);
        // One byte replaces one byte, so the text keeps its length and can be changed in place
        // while it is read.
        if (len == 1 && static_cast<unsigned char>(out[i]) >= 0x80) out[i] = '?';
        i += len;
    }
    return out;
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = CharLen(text, i);
        // These three are tested first because the range check below would also catch them and
        // write them in hex.
        if (c == '\r' || c == '\n' || c == '\t') {
            out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
        } else if (c < 0x20 || c == 0x7F || (len == 1 && c >= 0x80)) {
            // Control bytes, DEL and bytes outside valid UTF-8 become two hex digits: 0x1B gives
            // "\x1b".
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        } else if (len == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, which some terminals obey.
            const auto low = static_cast<unsigned char>(text[i + 1]);
            out += "\\u00";
            out.push_back(kHex[low >> 4]);
            out.push_back(kHex[low & 0xF]);
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string EscapeJsonControls(std::string_view json_text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(json_text.size());
    for (std::size_t i = 0; i < json_text.size(); ++i) {
        const auto c = static_cast<unsigned char>(json_text[i]);
        // Going byte by byte is enough, as C2 is never the second or later byte of a UTF-8
        // character.
        const bool c1 = c == 0xC2 && i + 1 < json_text.size() &&
                        static_cast<unsigned char>(json_text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(json_text[i + 1]) < 0xA0;
        if (c != 0x7F && !c1) {
            out.push_back(json_text[i]);
            continue;
        }
        // The increment consumes the second byte of the pair, which would otherwise be copied
        // after its escape.
        const unsigned char code = c1 ? static_cast<unsigned char>(json_text[++i]) : c;
        out += "\\u00";
        out.push_back(kHex[code >> 4]);
        out.push_back(kHex[code & 0xF]);
    }
    return out;
}

std::string FlattenLineBreaks(std::string_view text) {
    // SplitLines adds no empty line after a final break, so "a\n" gives "a" with no blank behind
    // it.
    return JoinLines(SplitLines(text), " ");
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // CR LF is one break; without the skip, the LF would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
        }
    }
    // Empty text gives one empty line, so the result is never empty, while breaks in the middle
    // keep their empty lines.
    if (!current.empty() || lines.empty()) lines.push_back(current);
    return lines;
}

bool BindOptionalFunction(const std::string& library, const std::string& function,
                          OptionalFunction& entry) {
    // Cleared first, so a failed lookup leaves no earlier address behind.
    entry = nullptr;
#ifdef _WIN32
    HMODULE module = LoadLibraryA(library.c_str());
    if (module == nullptr) return false;
    module = GetModuleHandleA(library.c_str());
    if (module != nullptr) {
        entry = reinterpret_cast<OptionalFunction>(GetProcAddress(module, function.c_str()));
    }
#else
    // The handle is not closed, because entry points into the library and calling it needs the
    // library loaded. RTLD_LOCAL keeps its symbols from resolving references in libraries loaded
    // later.
    void* module = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) return false;
    entry = reinterpret_cast<OptionalFunction>(dlsym(module, function.c_str()));
#endif
    return entry != nullptr;
}

}  // namespace wexo
