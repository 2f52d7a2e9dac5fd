// Text helpers for fixed-width fields.
//
// Every text is UTF-8. Widths, positions and lengths count characters (code points), never
// bytes; an invalid byte counts as one character and is kept as it is. Positions are 1-based.
// "Blank" means any character with code 32 or less. None of these functions throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wexo {

// Number of characters in text.
std::size_t CharCount(std::string_view text);
// True when every byte is ASCII (one byte, one character).
bool IsAsciiText(std::string_view text);

// Appends the first max_chars characters of text to out (all of text when shorter), a byte that
// starts no whole character as "?", and returns how many characters it appended.
std::size_t AppendCharacters(std::string& out, std::string_view text, std::size_t max_chars);

// As AppendCharacters, into out, and every control character becomes one blank: C0, DEL and
// the C1 controls U+0080 to U+009F. For fixed-width records, whose readers take a line break or
// a tab for the end of a record or a field and Ctrl-Z for the end of the file, and where the code
// page has no character for most C1 controls. Never writes more bytes than it reads.
// REQUIRES: out has room for min(text.size(), 4 * max_chars) bytes.
struct CopiedCharacters {
    std::size_t chars;
    std::size_t bytes;
};
CopiedCharacters CopyRecordCharacters(char* out, std::string_view text, std::size_t max_chars);

// Both pads measure in characters and return well-formed UTF-8: a byte that starts no whole
// character becomes "?", so two padded pieces joined keep their widths.
//
// text followed by fill characters up to width; a longer text keeps its first width characters.
// REQUIRES: fill is an ASCII character.
std::string PadRightTo(std::string_view text, int width, char fill = ' ');

// fill characters followed by text up to width; a longer text keeps its first (not its last)
// width characters. REQUIRES: fill is an ASCII character.
std::string PadLeftTo(std::string_view text, int width, char fill);

// Trim, then PadLeftTo with "0".
std::string ZeroPadText(std::string_view text, int width);

// value in decimal ("-" for negatives), then ZeroPadText: ZeroPadInt(4, -5) is "00-5".
std::string ZeroPadInt(int width, std::int64_t value);
// The same appended to out, with no string of its own: for fields written once per title.
void AppendZeroPadInt(std::string& out, int width, std::int64_t value);

// value in decimal with a "." between groups of three digits, as Brazilian texts write
// counts: 49999 gives "49.999".
std::string GroupThousands(std::int64_t value);

// The characters "0" to "9" of text, in order.
std::string DigitsOnly(std::string_view text);

bool IsDigitChar(char32_t c);

// True when text is not empty and every character is "0" to "9".
bool IsAllDigits(std::string_view text);

// count blanks; empty for a count of 0 or less.
std::string SpaceString(int count);

// Removes every string of the list from text, longest strings first; each search restarts at
// the point of the last deletion, so an occurrence formed by a deletion stays
// (RemoveAll("aabb", {"ab"}) is "ab").
std::string RemoveAll(std::string_view text, const std::vector<std::string>& strings);

// Trim, then drop trailing "\" and "/" characters.
std::string StripTrailingDelims(std::string_view text);

// Removes blanks (codes 0 to 32) at both ends / at the start / at the end.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// The count characters from 1-based position start; clamps: a start before 1 counts from 1, a
// start past the end or a count of 0 or less gives empty text, a count past the end gives the
// rest. CopyFrom(text, start) is everything from start on.
std::string Copy(std::string_view text, int start, int count);
std::string CopyFrom(std::string_view text, int start);

// The last count characters (all of text when it is shorter; empty for count <= 0).
std::string LastChars(std::string_view text, int count);

// piece inserted before 1-based position pos; a position past the end appends, one before 1
// prepends.
std::string InsertAt(std::string_view text, std::string_view piece, int pos);

// The trimmed text read as a 32-bit signed decimal integer (an optional sign, then digits);
// 0 when it is not one or is out of range. Never throws.
std::int32_t ToIntOrZero(std::string_view text);

// Converts only the ASCII letters a-z to upper case (in place when text is moved in: a
// record is upper-cased whole once built).
std::string UpperAscii(std::string text);

// The lines joined with sep (used to keep CR and LF out of one-line fields).
std::string JoinLines(const std::vector<std::string>& lines, std::string_view sep = " ");

// text with every CR and LF replaced by one blank each sequence ("a\r\nb" gives "a b").
std::string FlattenLineBreaks(std::string_view text);
// text with every byte that does not belong to a complete UTF-8 sequence replaced by "?"; the
// character count stays the same, and the text can no longer join with what follows it.
std::string ReplaceInvalidUtf8(std::string_view text);

// text made safe for one line of a report (stdout, stderr, a log): control characters (C0,
// DEL, C1) are shown as escapes ("\r", "\n", "\t", "\x1b", "\u0085") and a byte that starts
// no whole character as "\xHH", so data can neither break the line nor steer a terminal.
std::string EscapeControls(std::string_view text);

// A JSON writer's text with DEL and the C1 controls (U+0080 to U+009F) written as "\u007f" and
// "\u0085" escapes, which JSON writers leave as they are; it reads back as the same JSON. Only
// for text a JSON writer made: those characters then stand inside strings only.
std::string EscapeJsonControls(std::string_view json_text);

// Splits text at CR LF, CR or LF.
std::vector<std::string> SplitLines(std::string_view text);

// Result of BindOptionalFunction: the entry point, or null when it could not be bound.
using OptionalFunction = void (*)();

// Loads the dynamic library by name and looks up the exported function; true when an entry
// point was found. Nothing is reported on failure.
bool BindOptionalFunction(const std::string& library, const std::string& function,
                          OptionalFunction& entry);

}  // namespace wexo
