/*
 * Turns title and beneficiary settings into the short codes and counts that CNAB 240 remittance
 * records carry. The functions keep no state, and kinds without a code of their own fall back to a
 * default instead of raising an error.
 */
#include "banks/cnab240_fields.hpp"

#include <array>

#include "util/date.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Movement code per occurrence kind; kinds not listed register the title ("01").
constexpr std::array<OccurrenceCode, 10> kMovementCodes = {{
    {1, "02"},
    {3, "04"},
    {4, "05"},
    {5, "07"},
    {6, "08"},
    {7, "06"},
    {8, "09"},
    {11, "10"},
    {12, "31"},
    {13, "12"},
}};

// "1" for a person, "2" for a company, other_code for any other kind.
const char* PersonCode(TWexoPessoa kind, const char* other_code) {
    // No default label: pOutras leaves the switch and takes the caller's code, which is the one
    // point where beneficiary ("3") and payer ("9") differ.
    switch (kind) {
        case TWexoPessoa::pFisica:
            return "1";
        case TWexoPessoa::pJuridica:
            return "2";
        case TWexoPessoa::pOutras:
            break;
    }
    return other_code;
}

}  // namespace

const char* MovementCode240(const TWexoTitulo& title) {
    return CodeForKind(kMovementCodes, title);
}

const char* InscriptionKind240(TWexoPessoa kind) {
    return PersonCode(kind, "3");
}

const char* PayerKind240(TWexoPessoa kind) {
    return PersonCode(kind, "9");
}

const char* IssueAndDelivery240(TWexoResponEmissao who) {
    switch (who) {
        case TWexoResponEmissao::tbCliEmite:
            return "22";
        case TWexoResponEmissao::tbBancoEmite:
            return "11";
        case TWexoResponEmissao::tbBancoReemite:
            return "41";
        case TWexoResponEmissao::tbBancoNaoReemite:
            break;
    }
    return "52";
}

std::string CheckDigitOrZero(const std::string& digit) {
    return PadRightTo(digit, 1, '0');
}

bool HasProtest240(const TWexoTitulo& title) {
    // The comparison is strict, so a protest date equal to the due date counts as no protest.
    return title.DataProtesto > title.Vencimento;
}

std::string ProtestDays240(const TWexoTitulo& title) {
    if (!HasProtest240(title)) return "00";
    // Due on 10 March with protest on 15 March gives "05". The check above keeps the count at one
    // or more.
    return PadLeftTo(std::to_string(DaysBetween(title.Vencimento, title.DataProtesto)), 2, '0');
}

std::int64_t TitleCount240(const TRemittanceLines& lines) {
    // The header pair is one entry, so four entries mean three titles; the test for an empty list
    // avoids -1.
    return lines.empty() ? 0 : static_cast<std::int64_t>(lines.size()) - 1;
}

}  // namespace wexo
