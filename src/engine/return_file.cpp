/*
 * Turns the bytes of a bank's return file into fixed-width UTF-8 records and reads typed fields
 * out of them by position. ReadReturnFile picks the bank from the file's header, while
 * TWexoBoleto::ReadReturn loads the file from disk and checks it against the selected bank; both
 * go through ReturnLines::Parse and then hand the records to the Banco object. Faults in the
 * file's structure throw at once through Refuse. A bad field is appended to the caller's problems
 * list and yields zero or a null date, so reading goes on.
 */
#include "engine/return_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "engine/banco_class.hpp"
#include "engine/boleto.hpp"
#include "util/cp1252.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/system_error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// DOS end-of-file mark, which some banks ask remittance writers to append and some systems
// append to what they pass on.
constexpr char kEndOfFile = '\x1A';

[[noreturn]] void Refuse(int line, const std::string& message) {
    throw Error("Linha " + std::to_string(line) + ": " + message);
}

std::string LayoutName(TWexoLayoutRemessa layout) {
    return layout == TWexoLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400";
}

// Text as UTF-8: the bytes themselves when they are valid UTF-8 (after a byte-order mark),
// else Windows-1252, the code page banks write in.
std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    // ReplaceInvalidUtf8 giving its input back unchanged is the validity test. A ç written as the
    // single byte 0xE7 before a plain letter is not UTF-8, so that text goes to the Windows-1252
    // conversion. The choice covers the whole file, never single lines.
    if (IsAsciiText(bytes) || ReplaceInvalidUtf8(bytes) == bytes) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

// Line ends, blank lines and end-of-file marks after the last record.
void DropFileEnd(std::string& text) {
    // Marks, line ends and blanks may come in any mix, hence one loop for all of them. It also
    // takes the last record's own trailing blanks, which Parse pads back.
    while (!text.empty()) {
        const char c = text.back();
        if (c != kEndOfFile && c != '\r' && c != '\n' && c != ' ' && c != '\t') break;
        text.pop_back();
    }
}

std::string Where(const char* name, int from, int to) {
    return std::string(name) + " positions " + std::to_string(from) + "-" + std::to_string(to);
}

std::string Positions(int from, int to) {
    return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
}

// R$ 10 trilhões: far beyond any title; sums of such amounts saturate (AddTo).
constexpr std::int64_t kMaxCents = 999'999'999'999'999;

bool AllOf(std::string_view text, char c) {
    return text.find_first_not_of(c) == std::string_view::npos;
}

}  // namespace

std::string_view CategoryText(ReturnCategory category) {
    switch (category) {
        case ReturnCategory::kEntradaConfirmada:
            return "entrada confirmada";
        case ReturnCategory::kEntradaRejeitada:
            return "entrada rejeitada";
        case ReturnCategory::kLiquidacao:
            return "liquidação";
        case ReturnCategory::kBaixa:
            return "baixa";
        case ReturnCategory::kTarifa:
            return "tarifa";
        case ReturnCategory::kProtesto:
            return "protesto";
        case ReturnCategory::kAlteracao:
            return "alteração";
        case ReturnCategory::kInstrucaoRejeitada:
            return "instrução rejeitada";
        case ReturnCategory::kOutros:
            break;
    }
    // Reached by kOutros and by a value outside the enum. The switch has no default, so a compiler
    // can warn when a new category gets no text.
    return "outros";
}

std::string ReturnProblem::Describe() const {
    return "Linha " + std::to_string(line) + ": " + message;
}

ReturnLines ReturnLines::Parse(std::string_view bytes) {
    std::string text = DecodeText(bytes);
    DropFileEnd(text);
    // Blank text is refused first because the header checks below take lines.front() for granted.
    if (Trim(text).empty()) Refuse(1, "arquivo vazio, não é um arquivo retorno");
    std::vector<std::string> lines = SplitLines(text);

    ReturnLines result;
    const std::string first = TrimRight(lines.front());
    if (first.starts_with("01REMESSA")) {
        Refuse(1, "o arquivo é uma remessa (\"01REMESSA\"), não um retorno");
    }
    if (first.starts_with("02RETORNO")) {
        result.layout_ = TWexoLayoutRemessa::c400;
    } else if (IsAllDigits(Copy(first, 1, 3)) && Copy(first, 4, 5) == "00000") {
        // The five zeros in positions 4-8 are the file header's lot number 0000 and record type 0,
        // so a line starting with "34100000" is a CNAB 240 header of bank 341.
        result.layout_ = TWexoLayoutRemessa::c240;
        const std::string kind = Copy(first, 143, 1);
        if (kind == "1") Refuse(1, "o arquivo é uma remessa (posição 143 = \"1\"), não um retorno");
        if (kind != "2") {
            Refuse(1, "a posição 143 do header do arquivo deveria ser \"2\" (retorno), é \"" +
                          EscapeControls(kind) + "\"");
        }
    } else {
        Refuse(1, "não é um arquivo retorno CNAB 240 nem CNAB 400 (header não reconhecido)");
    }

    const auto width = static_cast<std::size_t>(result.Width());
    result.records_.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string record = TrimRight(lines[i]);
        // Width is counted in characters because an accented letter takes two bytes once decoded:
        // a 400-character record with three of them is 403 bytes long. Trailing blanks are already
        // gone, so they never make a line too long.
        const std::size_t chars = CharCount(record);
        // Must stay ahead of the padding: width - chars is unsigned and would wrap to a huge count
        // for a longer line.
        if (chars > width) {
            Refuse(static_cast<int>(i + 1),
                   "registro com " + std::to_string(chars) + " caracteres; o layout " +
                       LayoutName(result.layout_) + " tem " + std::to_string(width));
        }
        // Real files often lose their trailing blanks on the way.
        record.append(width - chars, ' ');
        result.records_.push_back(std::move(record));
    }

    const std::string bank = result.layout_ == TWexoLayoutRemessa::c240
                                 ? Copy(result.records_.front(), 1, 3)
                                 : Copy(result.records_.front(), 77, 3);
    // Can only fail for CNAB 400, since the CNAB 240 branch already required digits in positions
    // 1-3.
    if (!IsAllDigits(bank))
        Refuse(1, "código do banco \"" + EscapeControls(bank) + "\" não é numérico");
    result.bank_ = ToIntOrZero(bank);
    return result;
}

ReturnRecord::ReturnRecord(const char* name, const ReturnLines& lines, int line,
                           std::vector<ReturnProblem>& problems)
    : name_(name),
      text_(lines.Record(line)),
      line_(line),
      width_(lines.Width()),
      problems_(problems) {
    // In an ASCII record characters and bytes coincide. offsets_ then stays empty, which tells
    // Field to use positions as byte indexes.
    if (IsAsciiText(text_)) return;
    // Parse leaves every record well-formed UTF-8, so the lead byte gives each length.
    offsets_.reserve(static_cast<std::size_t>(width_) + 1);
    for (std::size_t at = 0; at < text_.size();) {
        offsets_.push_back(static_cast<std::uint32_t>(at));
        const auto lead = static_cast<unsigned char>(text_[at]);
        // The lead byte 0xC3 of "ç" (C3 A7), for example, is below 0xE0 and gives a length of 2.
        const std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        at = std::min(text_.size(), at + len);
    }
    // Never fewer offsets than characters the record should have: a field past a record that
    // counted otherwise reads empty instead of out of bounds.
    offsets_.resize(std::max(offsets_.size() + 1, static_cast<std::size_t>(width_) + 1),
                    static_cast<std::uint32_t>(text_.size()));
}

// The view points into the record held by the ReturnLines, so it must not outlive that object; the
// public readers return copies or converted values.
std::string_view ReturnRecord::Field(int from, int to) const {
    if (from < 1 || to < from || to > width_) {
        throw std::logic_error(Where(name_, from, to) + ": outside the record of " +
                               std::to_string(width_));
    }
    const std::string_view all(text_);
    if (offsets_.empty()) {
        return all.substr(static_cast<std::size_t>(from - 1),
                          static_cast<std::size_t>(to - from + 1));
    }
    // offsets_[to] is where the character after the field starts, or the end of the text for the
    // last one. In a record starting with "Aç1" the offsets are 0, 1, 3, 4, so Field(2, 2) spans
    // bytes 1 to 3, both bytes of the "ç".
    const std::uint32_t begin = offsets_[static_cast<std::size_t>(from - 1)];
    const std::uint32_t end = offsets_[static_cast<std::size_t>(to)];
    return all.substr(begin, end - begin);
}

std::string ReturnRecord::Text(int from, int to) const {
    return std::string(Field(from, to));
}

std::string ReturnRecord::Quoted(int from, int to) const {
    return "\"" + EscapeControls(Field(from, to)) + "\"";
}

std::string ReturnRecord::Trimmed(int from, int to) const {
    return Trim(Field(from, to));
}

void ReturnRecord::Problem(std::string message) const {
    problems_.push_back({line_, std::move(message)});
}

std::int64_t ReturnRecord::Number(int from, int to, const char* field) const {
    // Blanks around the digits are accepted, so "  150" reads as 150; a blank between digits is a
    // problem.
    const std::string value = Trimmed(from, to);
    if (value.empty()) return 0;
    // 18 digits always fit a 64-bit integer.
    if (!IsAllDigits(value) || value.size() > 18) {
        Problem(std::string(field) + " (" + Positions(from, to) +
                ") não é numérico: " + Quoted(from, to));
        return 0;
    }
    std::int64_t n = 0;
    for (const char c : value)
        n = n * 10 + (c - '0');
    return n;
}

Money ReturnRecord::Cents(int from, int to, const char* field) const {
    // A field that is not numeric was already reported by Number and arrives here as 0, so one
    // fault gives one problem. "0000000012345" becomes 123.45.
    const std::int64_t cents = Number(from, to, field);
    if (cents > kMaxCents) {
        Problem(std::string(field) + " (" + Positions(from, to) +
                ") acima do valor máximo: " + Quoted(from, to));
        return Money();
    }
    return Money::FromCents(cents);
}

void AddTo(Money& total, Money value) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(total.Raw(), value.Raw(), &sum)) {
        // A sum overflows only when both operands have the same sign, so the sign of value alone
        // tells which limit was passed.
        sum = value.Raw() < 0 ? INT64_MIN : INT64_MAX;
    }
    total = Money::FromRaw(sum);
}

// The year_at, month_at and day_at offsets are 0-based inside the field, unlike from and to.
// DateDdMmAaaa on "05032024" takes the year at 4, the month at 2 and the day at 0, giving 5 March
// 2024.
Date ReturnRecord::ReadDate(int from, int to, const char* field, int width, int year_at,
                            int year_width, int month_at, int day_at) const {
    if (to - from + 1 != width) {
        throw std::logic_error(Where(name_, from, to) + ": a date field of " +
                               std::to_string(width) + " characters");
    }
    const std::string_view value = Field(from, to);
    // Only a field wholly of zeros or wholly of blanks means no date; a mix of the two falls
    // through and is reported.
    if (AllOf(value, '0') || AllOf(value, ' ')) return Date();
    const std::string text(value);
    // With digits only, bytes equal characters, so the substr offsets stay inside the field. A
    // date that does not exist, such as "31022024", fails TryFromYmd and ends as a problem.
    if (IsAllDigits(text)) {
        const auto part = [&](int at, int n) { return ToIntOrZero(text.substr(at, n)); };
        int year = part(year_at, year_width);
        if (year_width == 2) year += 2000;
        if (const auto date = Date::TryFromYmd(year, part(month_at, 2), part(day_at, 2))) {
            return *date;
        }
    }
    Problem(std::string(field) + " (" + Positions(from, to) +
            ") não é uma data: " + Quoted(from, to));
    return Date();
}

Date ReturnRecord::DateDdMmAaaa(int from, int to, const char* field) const {
    return ReadDate(from, to, field, 8, 4, 4, 2, 0);
}

Date ReturnRecord::DateDdMmAa(int from, int to, const char* field) const {
    return ReadDate(from, to, field, 6, 4, 2, 2, 0);
}

Date ReturnRecord::DateAaaaMmDd(int from, int to, const char* field) const {
    return ReadDate(from, to, field, 8, 0, 4, 4, 6);
}

ReturnFile ReadReturnFile(std::string_view bytes) {
    const ReturnLines lines = ReturnLines::Parse(bytes);
    const std::optional<TWexoTipoCobranca> tipo = TipoCobrancaForBankNumber(lines.Bank());
    if (!tipo) {
        Refuse(1, "banco " + ZeroPadInt(3, lines.Bank()) + " não é conhecido pelo sistema");
    }
    // A local engine, needed only for its Banco object, which is set to the header's bank before
    // it reads the records.
    TWexoBoleto engine;
    engine.Banco.SetTipoCobranca(*tipo);
    return engine.Banco.ReadReturn(lines);
}

std::string LoadReturnFileBytes(const std::string& path) {
    const auto refuse = [&path](int error) {
        throw Error("Não foi possível ler o arquivo retorno " + EscapeControls(path) + ": " +
                    SystemErrorText(error));
    };
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) refuse(errno);
    std::string bytes;
    std::array<char, 1 << 16> buffer;
    // fread returns 0 both at the end of the file and on an error, so ferror tells them apart
    // after the loop.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
        bytes.append(buffer.data(), n);
    // A folder opens, and fails at the first read.
    const int error = std::ferror(file) != 0 ? errno : 0;
    // The error is saved before fclose, which may change errno, and the file is closed before
    // refuse throws, so a failed read does not leak the handle.
    std::fclose(file);
    if (error != 0) refuse(error);
    return bytes;
}

ReturnFile TWexoBoleto::ReadReturn() {
    if (NomeArqRetorno().empty()) throw Error("Nome do arquivo retorno não informado");
    const ReturnLines lines = ReturnLines::Parse(
        LoadReturnFileBytes(NativePath(JoinPath(DirArqRetorno(), NomeArqRetorno()))));
    // The file passes when its number is the selected bank's own or maps to the same TipoCobranca.
    // A number the system does not know gives an empty optional, which equals no type, so it is
    // refused unless the numbers match.
    if (lines.Bank() != Banco.Numero() &&
        TipoCobrancaForBankNumber(lines.Bank()) != Banco.TipoCobranca()) {
        Refuse(1, "o arquivo retorno é do banco " + ZeroPadInt(3, lines.Bank()) +
                      ", não do banco selecionado (" + Banco.Nome() + ")");
    }
    return Banco.ReadReturn(lines);
}

}  // namespace wexo
