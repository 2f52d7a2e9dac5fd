// Caixa (SIGCB) CNAB 240 return: the standard segments T and U with Caixa's nosso número (T
// 40-56, 17 digits, the check digit at 57), its seu número of 11 characters, its own movement
// codes, and for liquidations and write-offs a structured reason field: 214-215 the channel,
// 216-217 cash or cheque, 218-219 the float in days (only the first is a reason).
#include <array>

#include "banks/caixa.hpp"
#include "banks/cnab240_return.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

// Codes 35 to 41 and 44 to 47 also stand in the standard movement table with another meaning: 46
// is a paid title here and a cancelled protest there. ReadSegmentT passes both tables, this one
// first.
constexpr auto kMovements = std::to_array<OccurrenceInfo>({
    {"01", "Solicitação de impressão de títulos confirmada", C::kOutros},
    {"35", "Confirmação de inclusão no banco de pagadores", C::kOutros},
    {"36", "Confirmação de alteração no banco de pagadores", C::kOutros},
    {"37", "Confirmação de exclusão no banco de pagadores", C::kOutros},
    {"38", "Emissão de boletos do banco de pagadores", C::kOutros},
    {"39", "Manutenção de pagador rejeitada", C::kInstrucaoRejeitada},
    {"40", "Entrada de título via banco de pagadores rejeitada", C::kInstrucaoRejeitada},
    {"41", "Manutenção do banco de pagadores rejeitada", C::kInstrucaoRejeitada},
    {"44", "Estorno de baixa/liquidação", C::kOutros},
    {"45", "Alteração de dados", C::kAlteracao},
    {"46", "Liquidação on-line", C::kLiquidacao, true},
    {"47", "Estorno de liquidação on-line", C::kOutros},
    {"61", "Confirmação de alteração do valor nominal do título", C::kAlteracao},
    {"62", "Confirmação de alteração do valor mínimo/máximo", C::kAlteracao},
});

// The channel of a liquidation, or why a title was written off (movements 06, 09, 17, 46).
constexpr auto kChannels = std::to_array<ReasonInfo>({
    {"02", "Casa lotérica"},
    {"03", "Agências CAIXA"},
    {"04", "Compensação eletrônica"},
    {"05", "Compensação convencional"},
    {"06", "Internet banking"},
    {"07", "Correspondente bancário"},
    {"08", "Em cartório"},
    {"09", "Comandada banco"},
    {"10", "Comandada cliente arquivo"},
    {"11", "Comandada cliente on-line"},
    {"12", "Decurso de prazo - cliente"},
    {"13", "Decurso de prazo - banco"},
    {"14", "Protestado"},
});

// Letter codes that the standard rejection table does not have, so both tables can serve the same
// movement without a clash.
constexpr auto kRejectionReasons = std::to_array<ReasonInfo>({
    {"AI", "Data de protesto/devolução anterior à atual"},
    {"AJ", "Código do pagador inválido"},
    {"AK", "Parcela inválida"},
    {"AL", "Estorno não permitido"},
    {"AM", "Nosso número fora de sequência"},
});

// Movement 09 is a write-off, but it counts here because its reason field has the same structure
// as that of the liquidations. ReasonCodes, BankReasons and Reasons must all ask this one
// question, or codes would be read by one layout and described by another.
bool IsSettlement(const std::string& code) {
    return code == "06" || code == "09" || code == "17" || code == "46";
}

class CaixaReturn240 : public Cnab240ReturnReader {
  protected:
    void ReadNossoNumero(const ReturnRecord& t, ReturnEntry& e) const override {
        // The bank's form takes the check digit from 57; the stored form is derived from the 17
        // positions alone, without that digit.
        const std::string number = t.Trimmed(40, 56);
        e.bank_nosso_numero = WithCheckDigit(number, t.Text(57, 57));
        e.nosso_numero = StoredNossoNumero(number, 15);
    }

    OccurrenceTable BankOccurrences() const override { return kMovements; }

    std::vector<std::string> ReasonCodes(const ReturnRecord& t,
                                         const ReturnEntry& e) const override {
        // One code, not the five of the standard field: "030105" gives "03" alone, where the base
        // method would also return "01" and "05" as reasons. The wexo:: prefix is needed because
        // the plain name finds this method first.
        if (IsSettlement(e.occurrence)) return wexo::ReasonCodes(t, 214, 215, 2);
        return Cnab240ReturnReader::ReasonCodes(t, e);
    }

    ReasonTable BankReasons(const ReturnEntry& e) const override {
        if (IsSettlement(e.occurrence)) return kChannels;
        const std::string& code = e.occurrence;
        // The movements for which StandardReasons also gives its rejection table, so a numeric
        // code is still described there.
        if (code == "02" || code == "03" || code == "26" || code == "30") return kRejectionReasons;
        return {};
    }

    ReasonTable Reasons(const ReturnEntry& e) const override {
        // The standard table is withheld because its codes differ: "02" is "Por conta" there and
        // "Casa lotérica" here. A channel missing from kChannels must not pick up the standard
        // text.
        if (IsSettlement(e.occurrence)) return {};
        return StandardReasons(e);
    }

    // Four positions fewer than the base method's 59-73, so 70-73 stay out of the document number.
    std::string DocumentNumber(const ReturnRecord& t) const override { return t.Trimmed(59, 69); }
};

}  // namespace

ReturnFile TWexoCaixaEconomica::ReadReturn240(const ReturnLines& lines) {
    // The bank object is passed for its Nome, which Read copies into the file header.
    return CaixaReturn240().Read(lines, *this);
}

}  // namespace wexo
