// Banco do Brasil CNAB 240 return: the standard segments T and U. The bank writes the nosso
// número left-aligned at T 38-57: for a convênio of seven digits 17 digits (convênio and
// sequence) without check digit; for shorter convênios 11 digits and the check digit.
#include <array>

#include "banks/banco_brasil.hpp"
#include "banks/cnab240_return.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// The bank gives reason 52 its own meaning where FEBRABAN has "UF inválida".
constexpr auto kRejectionReasons = std::to_array<ReasonInfo>({
    {"52", "Registro de título já liquidado (carteira 17)"},
});

class BancoBrasilReturn240 : public Cnab240ReturnReader {
  protected:
    void ReadNossoNumero(const ReturnRecord& t, ReturnEntry& e) const override {
        const std::string written = t.Trimmed(38, 57);
        if (written.size() == 12) {
            e.bank_nosso_numero = WithCheckDigit(written.substr(0, 11), written.substr(11));
            e.nosso_numero = StoredNossoNumero(written.substr(0, 11), 10);
        } else {
            e.bank_nosso_numero = written;
            e.nosso_numero = StoredNossoNumero(written, 10);
        }
    }

    ReasonTable BankReasons(const ReturnEntry& e) const override {
        const std::string& code = e.occurrence;
        if (code == "02" || code == "03" || code == "26" || code == "30") return kRejectionReasons;
        return {};
    }
};

}  // namespace

ReturnFile TWexoBancoBrasil::ReadReturn240(const ReturnLines& lines) {
    return BancoBrasilReturn240().Read(lines, *this);
}

}  // namespace wexo
