/*
 * Turns title, payer and percentage data into the text or numbers that fields of a CNAB 400 detail
 * record hold. The functions keep no state, so they can be called in any order. HasProtest400
 * decides alone whether a title goes to protest, and ProtestDays400 and InstructionCodes400 both
 * build on its answer. Most inputs without a match fall back to a default code, while a fine
 * percentage that does not fit raises Error.
 */
#include "banks/cnab400_fields.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "util/error.hpp"
#include "util/money.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 9> kMovementCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {7, "06"},
    {8, "09"},
    {10, "18"},
    {11, "19"},
    {14, "08"},
    {15, "31"},
}};

// percent as typed, with a decimal comma ("2,5"); an absurd one in exponent notation.
std::string PercentText(double percent) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed);
    // Fixed notation of a huge double can need over 300 characters and overflow the buffer. The
    // second call then writes the shortest form, which fits, so result.ptr is valid below.
    if (result.ec != std::errc()) result = std::to_chars(text, text + sizeof text, percent);
    std::string shown(text, result.ptr);
    std::replace(shown.begin(), shown.end(), '.', ',');
    return shown;
}

// 10 to the n. REQUIRES: 0 <= n <= 16.
std::int64_t PowerOfTen(int n) {
    // The bound of 16 keeps the product well inside std::int64_t; PowerOfTen(4) is 10000.
    std::int64_t power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

struct KindCode {
    std::string_view especie;
    const char* code;
};
constexpr std::array<KindCode, 6> kDocumentKinds = {
    {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}}};

}  // namespace

const char* MovementCode400(const TWexoTitulo& title) {
    return CodeForKind(kMovementCodes, title);
}

const char* PersonKind400(TWexoPessoa kind) {
    switch (kind) {
        case TWexoPessoa::pFisica:
            return "01";
        case TWexoPessoa::pJuridica:
            return "02";
        case TWexoPessoa::pOutras:
            break;
    }
    // pOutras arrives here by its break, and so does a value outside the enum.
    return "99";
}

std::string DocumentKind400(const std::string& especie) {
    const std::string kind = Trim(especie);
    for (const KindCode& k : kDocumentKinds) {
        if (kind == k.especie) return k.code;
    }
    // Only the comparison uses the trimmed kind; an unlisted one goes back with its blanks.
    return especie;
}

std::string DateOrZeros400(Date date) {
    if (date < Date::FromYmd(2000, 1, 1)) return "000000";
    return date.Format("ddmmyy");
}

bool HasProtest400(const TWexoTitulo& title) {
    // A protest on the due date itself does not count. The Serial test keeps an unset protest date
    // from passing when the due date is lower still.
    return title.DataProtesto.Serial() > 0 && title.DataProtesto > title.Vencimento;
}

std::string ProtestDays400(const TWexoTitulo& title) {
    if (!HasProtest400(title)) return "00";
    // Due on 10 March with protest on 15 March gives "05". HasProtest400 has ensured that the
    // difference is positive.
    return ZeroPadInt(2, DaysBetween(title.Vencimento, title.DataProtesto));
}

std::string InstructionCodes400(const TWexoTitulo& title, std::string_view occurrence_code) {
    // The protest is tested first, so it wins over code "31" and the typed instructions: five days
    // give "0605" even for a write-off.
    if (HasProtest400(title)) return "06" + ProtestDays400(title);
    if (occurrence_code == "31") return "9999";
    return ZeroPadText(title.Instrucao1, 2) + ZeroPadText(title.Instrucao2, 2);
}

std::string RunTogetherAddress(const TWexoSacado& payer) {
    std::string address;
    // The sum is the exact final length, as no separator goes between the parts.
    address.reserve(payer.Logradouro.size() + payer.Numero.size() + payer.Bairro.size() +
                    payer.Cidade.size() + payer.UF.size());
    return address.append(payer.Logradouro)
        .append(payer.Numero)
        .append(payer.Bairro)
        .append(payer.Cidade)
        .append(payer.UF);
}

std::string CepDigits8(const std::string& cep) {
    return PadRightTo(CepDigits(cep), 8, '0');
}

std::string NumericInstruction(const std::string& code) {
    return PadLeftTo(DigitsOnly(code), 2, '0');
}

std::int64_t FinePercentHundredths(double percent, int digits) {
    // Rounding comes before the range check: with 4 digits, 99.996 becomes 10000 and is refused,
    // not sent as 99,99.
    const double hundredths = std::nearbyint(percent * 100);
    const std::int64_t limit = PowerOfTen(digits);
    // The condition is negated because NaN fails both comparisons and so lands here too. The check
    // must precede the cast, which is undefined for a double outside the integer's range.
    if (!(hundredths >= 0 && hundredths < static_cast<double>(limit))) {
        throw Error("PercentualMulta " + PercentText(percent) +
                    " não cabe no arquivo remessa (de 0 a " + Money::FromCents(limit - 1).Format() +
                    "%)");
    }
    return static_cast<std::int64_t>(hundredths);
}

std::int64_t TrailerSequence400(const TRemittanceLines& lines) {
    return static_cast<std::int64_t>(lines.size()) + 1;
}

}  // namespace wexo
