// Banrisul CNAB 240 return: the standard frame with Banrisul's movement codes (letters AA, AB
// and AC among them; 04, 05, 15 and 24 with meanings of their own) and its nosso número at T
// 38-45 with the two control digits at 46-47. The bank sends a segment U only for movements 06,
// 09, 17, 23, 25 and 28, so most entries have no U.
#include <array>

#include "banks/banrisul.hpp"
#include "banks/cnab240_return.hpp"

namespace wexo {
namespace {

using C = ReturnCategory;

constexpr auto kMovements = std::to_array<OccurrenceInfo>({
    {"04", "Reembolso e transferência (desconto e vendor) ou transferência de carteira (garantia)",
     C::kOutros},
    {"05", "Reembolso e devolução (desconto e vendor)", C::kOutros},
    {"15", "Confirmação de protesto imediato por falência", C::kProtesto},
    {"24", "Reservado", C::kOutros},
    {"AA", "Devolução, liquidado anteriormente (CCB)", C::kBaixa, true},
    {"AB", "Cobrança a creditar (em trânsito)", C::kOutros},
    {"AC", "Situação do título - cartório", C::kProtesto},
});

constexpr auto kLiquidationReasons = std::to_array<ReasonInfo>({
    {"01", "Por saldo"},
    {"02", "Por conta (parcial)"},
    {"03", "No próprio banco"},
    {"04", "Compensação eletrônica"},
    {"05", "Compensação convencional"},
    {"06", "Por meio eletrônico"},
    {"08", "Em cartório"},
});

constexpr auto kWriteOffReasons = std::to_array<ReasonInfo>({
    {"09", "Comandado banco"},
    {"10", "Comandado cliente arquivo"},
    {"11", "Comandado cliente on-line"},
    {"12", "Decurso de prazo"},
    {"AA", "Baixa por pagamento"},
});

constexpr auto kNotaryReasons = std::to_array<ReasonInfo>({
    {"90", "Protesto sustado a pedido"},
    {"97", "Título em cartório"},
});

constexpr auto kTariffReasons = std::to_array<ReasonInfo>({
    {"AA", "Formulário pré-impresso"},
});

class BanrisulReturn240 : public Cnab240ReturnReader {
  protected:
    void ReadNossoNumero(const ReturnRecord& t, ReturnEntry& e) const override {
        const std::string number = t.Trimmed(38, 45);
        e.bank_nosso_numero = WithCheckDigit(number, t.Text(46, 47));
        e.nosso_numero = StoredNossoNumero(number, 8);
    }

    OccurrenceTable BankOccurrences() const override { return kMovements; }

    ReasonTable BankReasons(const ReturnEntry& e) const override {
        const std::string& code = e.occurrence;
        if (code == "06" || code == "17" || code == "AB") return kLiquidationReasons;
        if (code == "09") return kWriteOffReasons;
        if (code == "11" || code == "AC") return kNotaryReasons;
        if (code == "28") return kTariffReasons;
        return {};
    }

    ReasonTable Reasons(const ReturnEntry& e) const override {
        const std::string& code = e.occurrence;
        // Movements whose reasons are all the bank's own.
        if (code == "06" || code == "17" || code == "AB" || code == "09" || code == "11" ||
            code == "AC") {
            return {};
        }
        return StandardReasons(e);
    }
};

}  // namespace

ReturnFile TWexoBanrisul::ReadReturn240(const ReturnLines& lines) {
    return BanrisulReturn240().Read(lines, *this);
}

}  // namespace wexo
